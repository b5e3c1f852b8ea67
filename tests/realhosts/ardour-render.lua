-- Renders an audio file through one plug-in in a headless Ardour session, run
-- by ardour7-lua from scripts/ardour-render:
--   ardour7-lua ardour-render.lua SESSION_DIR KIND PLUGIN INPUT.wav OUT_DIR TEMPO
-- KIND is lxvst (PLUGIN: the module's path, found through LXVST_PATH and the
-- scanner's cache) or lv2 (PLUGIN: the plug-in's URI, found through LV2_PATH).
-- One stereo track plays INPUT from song position 0 through the plug-in at
-- TEMPO; the session's export of that span is written to OUT_DIR/render.wav,
-- and OUT_DIR/exported.txt only when the export reported success: ardour7-lua
-- exits 0 whatever happens in the script.
local session_dir, kind, plugin, input, out_dir, tempo =
  arg[1], arg[2], arg[3], arg[4], arg[5], tonumber(arg[6])
local state = "render"

-- Sample rate, channels and frames from the WAV file's fmt and data chunks.
local function wav_info(path)
  local file = assert(io.open(path, "rb"), "cannot read " .. path)
  local data = file:read("a")
  file:close()
  assert(data:sub(1, 4) == "RIFF" and data:sub(9, 12) == "WAVE", path .. " is not a WAV file")
  local position, channels, rate, bits = 13
  while position + 8 <= #data do
    local id, size = data:sub(position, position + 3), string.unpack("<I4", data, position + 4)
    if id == "fmt " then
      channels, rate = string.unpack("<I2I4", data, position + 10)
      bits = string.unpack("<I2", data, position + 22)
    elseif id == "data" then
      assert(channels and channels >= 1 and channels <= 2, path .. ": not mono or stereo")
      return rate, channels, size // (channels * bits // 8)
    end
    position = position + 8 + size + size % 2
  end
  error(path .. " has no audio data")
end

-- The plug-in as Ardour's plug-in manager knows it: a VST 2.4 module by its
-- path, an LV2 plug-in by its URI.
local function find_plugin(session)
  if kind == "lv2" then
    return ARDOUR.LuaAPI.new_plugin(session, plugin, ARDOUR.PluginType.LV2, "")
  end
  assert(kind == "lxvst", "KIND is lxvst or lv2, not " .. tostring(kind))
  for info in ARDOUR.LuaAPI.list_plugins():iter() do
    if info.type == ARDOUR.PluginType.LXVST and info.path == plugin then
      return ARDOUR.LuaAPI.new_plugin(session, info.unique_id, ARDOUR.PluginType.LXVST, "")
    end
  end
  error("Ardour does not know " .. plugin .. " (not scanned, or not in LXVST_PATH)")
end

local rate, channels, frames = wav_info(input)

-- A session with the tempo, one track and the plug-in after its trim, saved.
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend, "no Dummy audio backend")
backend:set_device_name("Silence")
local session = assert(create_session(session_dir, state, rate), "cannot create the session")
local map = Temporal.TempoMap.fetch_writable()
map:set_tempo(Temporal.Tempo(tempo, tempo, 4), Temporal.timepos_t(0))
Temporal.TempoMap.update(map)
local track = session:new_audio_track(2, 2, nil, 1, "gated", ARDOUR.PresentationInfo.max_order,
  ARDOUR.TrackMode.Normal, false):front()
local processor = find_plugin(session)
assert(not processor:isnil(), "Ardour could not instantiate " .. plugin)
assert(track:add_processor_by_index(processor, 0, nil, true) == 0, "cannot insert the plug-in")
-- The session connects a new track to the master bus from a thread of its
-- own, which may not have run yet: connect it here, or a session saved too
-- early plays into nothing and exports silence.
local function outputs_to_master(route)
  local outputs, master = route:output(), session:master_out():input()
  for i = 0, 1 do
    local port, target = outputs:nth(i), master:nth(i):name()
    if not port:connected_to(target) then
      assert(outputs:connect(port, target, nil) == 0, "cannot connect to the master bus")
    end
  end
end
outputs_to_master(track)
local playlist = track:playlist():to_stateful():id():to_s()
session:save_state("", false, false, false, false, false)
close_session()

-- The input as a region at song position 0, written into the saved session as
-- an import that leaves the file where it is would: one source per channel of
-- the file, a whole-file region, and that region on the track's playlist.
-- The headless Lua API has no import of its own.
local path = session_dir .. "/" .. state .. ".ardour"
local file = assert(io.open(path))
local xml = file:read("a")
file:close()
local counter = assert(tonumber(xml:match('id%-counter="(%d+)"')), "no id-counter in " .. path)
local left, right, whole, placed = counter + 1, counter + 2, counter + 3, counter + 4
local superclock_rate = 282240000 -- Ardour 7's time unit per second
local length = string.format("a%d@a0", frames * (superclock_rate // rate))
local function source(id, channel)
  return string.format('<Source name="%s" type="audio" flags="" id="%d" channel="%d" origin=""/>',
    input, id, channel)
end
local function region(id, name, whole_file)
  return string.format('<Region name="%s" whole-file="%d" start="a0" length="%s" id="%d" '
    .. 'type="audio" channels="2" source-0="%d" source-1="%d" master-source-0="%d" '
    .. 'master-source-1="%d"/>', name, whole_file, length, id, left, right, left, right)
end
local replaced
xml = xml:gsub('id%-counter="%d+"', 'id-counter="' .. (counter + 5) .. '"', 1)
xml, replaced = xml:gsub("<Sources/>", "<Sources>" .. source(left, 0)
  .. source(right, channels - 1) .. "</Sources>", 1)
assert(replaced == 1, "no empty Sources in " .. path)
xml, replaced = xml:gsub("<Regions/>", "<Regions>" .. region(whole, "input", 1) .. "</Regions>", 1)
assert(replaced == 1, "no empty Regions in " .. path)
xml, replaced = xml:gsub('(<Playlist id="' .. playlist .. '"[^>]-)/>',
  "%1>" .. region(placed, "input.1", 0) .. "</Playlist>", 1)
assert(replaced == 1, "no empty playlist " .. playlist .. " in " .. path)
file = assert(io.open(path, "w"))
file:write(xml)
file:close()

-- Export the input's span: the transport rolls from song position 0.
session = assert(load_session(session_dir, state), "cannot load the session again")
track = session:route_by_name("gated"):to_track()
local regions = track:playlist():n_regions()
assert(regions == 1, "the track has " .. regions .. " regions, not the input")
outputs_to_master(track)
local export = session:simple_export()
export:set_name("render")
export:set_folder(out_dir)
export:set_range(0, frames)
-- Ardour's own "WAV @ session-rate" preset: 16-bit, shaped dither.
assert(export:set_preset("75969a1c-3133-4694-864b-a1fa50e43348"), "no WAV export preset")
assert(export:check_outputs(), "nothing to export")
assert(export:run_export(), "the export failed")
-- The export has written and closed its file. The report goes to a file of
-- its own before the session closes: ardour7-lua may crash while it tears
-- the session down, and its buffered output is lost then.
local report = assert(io.open(out_dir .. "/exported.txt", "w"))
report:write(string.format("ardour-render: exported %d frames at %d Hz through %s\n", frames, rate,
  plugin))
report:close()
close_session()
