-- Loads the session in a new process, saves it again (the plug-in state as restored), and,
-- when export_frames > 0, exports the master output from the session start.
-- Globals set by the caller: session_dir, session_name, export_dir, export_frames, preset_id.
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy backend")
backend:set_device_name ("Silence")
local s = load_session (session_dir, session_name)
assert (s, "cannot load the session")
ARDOUR.LuaAPI.usleep (400000)
s:save_state ("", false, false, false, false, false)
print ("VELM-TEST: saved again")
if export_frames > 0 then
	local e = s:simple_export ()
	assert (e:set_preset (preset_id), "no export preset")
	e:set_folder (export_dir)
	e:set_name ("velm")
	e:set_range (0, export_frames)
	assert (e:check_outputs (), "nothing to export")
	assert (e:run_export (), "the export failed")
	print ("VELM-TEST: exported")
end
close_session ()
