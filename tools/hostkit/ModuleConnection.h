#pragma once
// One plug-in module as a host holds it: loaded, started with the host's services, and
// registered into the host's collection. Shared by every instance made from it; shut down
// (ACFShutdown) when the program ends.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IHostServices.h"
#include "ModuleDescription.h"
#include "ModuleLibrary.h"

namespace hostkit {

/** Host services that keep the module's traces and assertion reports. */
class ModuleHostServices final : public AAX_IHostServices {
public:
  AAX_Result HandleAssertFailure(const char* expression, const char* file, int32_t line) override;
  AAX_Result Trace(const char* message) override;
  std::vector<std::string> Messages() const;
  void Clear();

private:
  mutable std::mutex mMutex;
  std::vector<std::string> mMessages;
};

class ModuleConnection {
public:
  /**
   * The connection of the module at `path`, loaded and registered on first use. nullptr with
   * `error` set when the file cannot be loaded; a module that loads but lacks entry points or
   * fails to describe itself still gives a connection (see RegisterResult).
   */
  static std::shared_ptr<ModuleConnection> Get(const std::string& path, std::string& error);

  ~ModuleConnection();
  ModuleConnection(const ModuleConnection&) = delete;
  ModuleConnection& operator=(const ModuleConnection&) = delete;

  const ModuleLibrary& Library() const { return mLibrary; }
  /** ACFRegisterPlugin's answer (AAX_ERROR_NULL_OBJECT when the module does not export it). */
  AAX_Result RegisterResult() const { return mRegisterResult; }
  const ModuleDescriptionData& Description() const { return mDescription; }
  /** Traces and assertion reports the module sent. */
  std::vector<std::string> HostMessages() const { return mServices.Messages(); }
  void ClearHostMessages() { mServices.Clear(); }

  /** The described effect, or nullptr. */
  const ModuleEffect* Effect() const;
  /** The component whose input stem format has `nChannels` channels, or nullptr. */
  const ModuleComponent* ComponentFor(int nChannels) const;
  /** Create procedure 0: a new instance, or nullptr. */
  AAX_IEffectParameters* CreateInstance() const;
  /** Create procedure 1: a new view object, or nullptr. */
  AAX_IEffectGUI* CreateView() const;

  /**
   * Hands the module this host's services again (ACFStartup), for a process where another host
   * object started the module with services of its own and shut it down since.
   */
  AAX_Result Restart();

  /** Describes an error of a failed call for messages ("-20004"). */
  static std::string ResultText(AAX_Result result);

private:
  ModuleConnection() = default;

  ModuleLibrary mLibrary;
  ModuleHostServices mServices;
  ModuleCollection mCollection;
  ModuleDescriptionData mDescription;
  AAX_Result mRegisterResult = AAX_ERROR_NULL_OBJECT;
};

} // namespace hostkit
