-- Loads the session, finds VELM on its track and loads the preset named `preset_label` from the
-- plug-in's preset menu, then prints each parameter's value.
-- Globals set by the caller: session_dir, session_name, preset_label.
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy backend")
backend:set_device_name ("Silence")
local s = load_session (session_dir, session_name)
assert (s, "cannot load the session")
local velm = nil
for route in s:get_routes ():iter () do
	for i = 0, 8 do
		local proc = route:nth_plugin (i)
		if not proc:isnil () and proc:display_name ():find ("VELM") then velm = proc end
	end
end
assert (velm, "no VELM in the session")
local plugin = velm:to_insert ():plugin (0)
local preset = plugin:preset_by_label (preset_label)
assert (preset, "no preset " .. preset_label)
print ("VELM-TEST: preset " .. preset.uri)
assert (plugin:load_preset (preset), "the preset did not load")
ARDOUR.LuaAPI.usleep (200000)
local values = {}
for i = 0, 4 do values[#values + 1] = tostring (ARDOUR.LuaAPI.get_processor_param (velm, i, true)) end
print ("VELM-TEST: values " .. table.concat (values, " "))
close_session ()
