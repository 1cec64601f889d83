#include <gtest/gtest.h>

#include "VELM.h"

TEST(Smoke, Block) {
  VELM p{iplug::InstanceInfo{}};
  p.GetParam(kAmount)->Set(10); p.GetParam(kArea)->Set(100);
  for (int i = 0; i < 5; ++i) p.OnParamChange(i);
  p.OnReset();
  double l[4] = {1, 0, 0, 0}, r[4] = {}, ol[4], orr[4];
  double* in[2] = {l, r}; double* out[2] = {ol, orr};
  p.ProcessBlock(in, out, 4);
  for (int i = 0; i < 4; ++i) printf("%.9g %.9g\n", ol[i], orr[i]);
}
