-- Creates a session with one stereo track: the test signal, then VELM with the given values,
-- and saves it. Arguments (globals set by the caller): session_dir, session_name, plugin_uri,
-- values (port index -> value); plugin_type (an ARDOUR.PluginType, LV2 when not set).
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy backend")
backend:set_device_name ("Silence")
local s = create_session (session_dir, session_name, 48000)
assert (s, "cannot create the session")
local track = s:new_audio_track (2, 2, nil, 1, "Signal", ARDOUR.PresentationInfo.max_order,
                                 ARDOUR.TrackMode.Normal, true):front ()
local source = ARDOUR.LuaAPI.new_plugin (s, "VELM Test Signal", ARDOUR.PluginType.Lua, "")
assert (not source:isnil (), "no test signal script")
assert (track:add_processor_by_index (source, 0, nil, true) == 0, "cannot add the signal")
local velm = ARDOUR.LuaAPI.new_plugin (s, plugin_uri, plugin_type or ARDOUR.PluginType.LV2, "")
assert (not velm:isnil (), "VELM not found")
assert (track:add_processor_by_index (velm, 1, nil, true) == 0, "cannot add VELM")
for port, value in pairs (values) do
	assert (ARDOUR.LuaAPI.set_processor_param (velm, port, value), "cannot set port " .. port)
end
-- New port values reach the plug-in in the engine's next cycle: only then is the state new.
ARDOUR.LuaAPI.usleep (400000)
s:save_state ("", false, false, false, false, false)
print ("VELM-TEST: saved")
close_session ()
