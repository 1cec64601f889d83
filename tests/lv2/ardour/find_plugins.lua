-- Lists where Ardour finds VELM Mono and VELM Stereo as LV2 and VST3 plug-ins (with a dummy
-- backend and a scratch session: Ardour's plug-in manager needs a running engine).
-- Argument (a global set by the caller): session_dir.
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy backend")
backend:set_device_name ("Silence")
local s = create_session (session_dir, "find", 48000)
assert (s, "cannot create the session")
for _, format in ipairs ({ { "LV2", ARDOUR.PluginType.LV2 }, { "VST3", ARDOUR.PluginType.VST3 } }) do
	for _, name in ipairs ({ "VELM Mono", "VELM Stereo" }) do
		local info = ARDOUR.LuaAPI.new_plugin_info (name, format[2])
		if not info:isnil () then
			print ("VELM-TEST: found " .. format[1] .. " " .. name .. " at " .. info.path)
		end
	end
end
close_session ()
