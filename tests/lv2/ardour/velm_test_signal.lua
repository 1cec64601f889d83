ardour {
	["type"]    = "dsp",
	name        = "VELM Test Signal",
	category    = "Utility",
	license     = "MIT",
	author      = "VELM tests",
	description = [[A deterministic signal from the transport position; silence while stopped.]]
}

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

-- Two integer sawtooth waves in steps of 1/512: exact in single precision.
function dsp_run (ins, outs, n_samples)
	local rolling = Session:transport_rolling ()
	local start = Session:transport_sample ()
	for c = 1, #outs do
		local out = outs[c]:array ()
		for i = 1, n_samples do
			if rolling then
				local frame = start + i - 1
				local a = (frame * (37 + 6 * (c - 1))) % 200 - 100
				local b = (frame * 11) % 300 - 150
				out[i] = (a + b) / 512
			else
				out[i] = 0
			end
		end
	end
end
