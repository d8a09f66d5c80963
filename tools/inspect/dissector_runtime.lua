-- The dissector's code, the same for every contract: one walk over the tables above, as the
-- library's decoder walks its field tables, showing each part of the bytes as the inspector's
-- `decode --annotate` shows it and stopping where the inspector stops, with its message.

local kUnassigned = "'none'"
local kSecretMask = "****"
local kCutShort = "(cut short)"

local records, sequences, enumerations = {}, {}, {}
for _, record in ipairs(descriptor.records) do
  records[record.name] = record
  -- Each field knows its record, whose protocol field it is.
  for _, field in ipairs(record.fields) do field.record = record.name end
end
for _, sequence in ipairs(descriptor.sequences) do sequences[sequence.name] = sequence end
for _, enumeration in ipairs(descriptor.enumerations) do
  local names = {}
  for _, enumerator in ipairs(enumeration.enumerators) do
    names[enumerator[2]] = enumerator[1]
  end
  enumerations[enumeration.name] = names
end

-- What a stream may carry: this contract's records in declared order, then the sequences.
local dump_types = {}
for _, record in ipairs(descriptor.records) do
  if record.owner == "jobspeci" then dump_types[#dump_types + 1] = record.name end
end
for _, sequence in ipairs(descriptor.sequences) do dump_types[#dump_types + 1] = sequence.name end

-- The fewest bytes a value takes, so that a count of elements can be held against what the
-- stream may still bring without walking them.
local least_sizes = {}
local function least_size_of_record(name)
  if least_sizes[name] then return least_sizes[name] end
  local size = 0
  for _, field in ipairs(records[name].fields) do
    if not field.required then
      size = size + 1
    elseif field.kind == "bool" then
      size = size + 1
    elseif field.kind == "record" or field.kind == "page_numbers" then
      size = size + least_size_of_record(field.type)
    else
      size = size + 4 -- an int, an enumeration, a text's length, a sequence's count
    end
  end
  least_sizes[name] = size
  return size
end

local proto = Proto("jobspeci", "jobspeci job ticket")

-- The protocol fields: one a record field, named jobspeci.<Record>.<field>, and the parts that
-- every field shares.
local fields = {
  field = ProtoField.string("jobspeci.field", "Field", base.ASCII,
    "A field or a sequence element, by its path (page_program[1].media.media_type)"),
  presence_byte = ProtoField.uint8("jobspeci.presence_byte", "Presence byte", base.HEX, nil, nil,
    "An optional field's first byte: 0x00 absent, any other present"),
  length = ProtoField.uint32("jobspeci.length", "Length", base.DEC, nil, nil,
    "A text's four-byte length, least significant first"),
}
local typed = {}
local all_fields = { fields.field, fields.presence_byte, fields.length }
for _, record in ipairs(descriptor.records) do
  typed[record.name] = {}
  for _, field in ipairs(record.fields) do
    local abbreviation = "jobspeci." .. record.name .. "." .. field.name
    local description = record.name .. "." .. field.name .. ": " .. field.type ..
      (field.required and ", required" or ", optional") .. (field.secret and ", masked" or "")
    local protofield
    if field.secret or field.kind == "text" or field.kind == "record" or
        field.kind == "page_numbers" then
      protofield = ProtoField.string(abbreviation, field.name, base.ASCII, description)
    elseif field.kind == "bool" then
      protofield = ProtoField.bool(abbreviation, field.name, base.NONE, nil, nil, description)
    elseif field.kind == "enumeration" then
      protofield = ProtoField.int32(abbreviation, field.name, base.DEC, enumerations[field.type],
        nil, description)
    else -- an int, or a sequence's count
      protofield = ProtoField.int32(abbreviation, field.name, base.DEC, nil, nil, description)
    end
    typed[record.name][field.name] = protofield
    all_fields[#all_fields + 1] = protofield
  end
end
-- A sequence's count as a record field would hold it, for the top of a sequence's stream.
for _, sequence in ipairs(descriptor.sequences) do
  typed[sequence.name] = { [sequence.name] = ProtoField.int32("jobspeci." .. sequence.name ..
    ".count", sequence.name .. " count", base.DEC, nil, nil, "The count of a " .. sequence.name ..
    " at the top of the stream") }
  all_fields[#all_fields + 1] = typed[sequence.name][sequence.name]
end
proto.fields = all_fields

local malformed = ProtoExpert.new("jobspeci.malformed", "The ticket does not decode",
  expert.group.MALFORMED, expert.severity.ERROR)
local not_reassembled = ProtoExpert.new("jobspeci.not_reassembled",
  "The ticket would take more than the largest that is reassembled", expert.group.REASSEMBLE,
  expert.severity.WARN)
proto.experts = { malformed, not_reassembled }

local record_choices = {}
for index, name in ipairs(dump_types) do record_choices[index] = { index, name, index } end
local default_record = 1
for index, name in ipairs(dump_types) do
  if name == "TicketSettings" then default_record = index end
end
local default_port = 7641
proto.prefs.record = Pref.enum("Record of the stream", default_record,
  "What the stream carries, one after another: the wire holds no tag that says it",
  record_choices, false)
proto.prefs.tcp_port = Pref.uint("TCP port", default_port,
  "The TCP port whose streams carry tickets (0 for none; Decode As names others)")
proto.prefs.largest_ticket = Pref.uint("Largest ticket to reassemble", 64 * 1024 * 1024,
  "A ticket that would take more bytes than this is reported, not waited for")

-- How the inspector shows a text: printable ASCII as it is, a backslash doubled, in quotes a
-- double quote as \", newline and tab as \n and \t, every other byte as \xHH.
local function escaped(text, in_quotes)
  local pattern = in_quotes and '[%z\1-\31"\\\127-\255]' or '[%z\1-\31\\\127-\255]'
  return (text:gsub(pattern, function(c)
    if c == "\\" or c == '"' then return "\\" .. c end
    if c == "\n" then return "\\n" end
    if c == "\t" then return "\\t" end
    return string.format("\\x%02x", c:byte())
  end))
end

-- "Value: 150", "Colorprefs value: RENDERINGINTENT_PERCEPTUAL": a part's item, named as the
-- decoder names the part.
local function part_label(part, shown)
  return part:sub(1, 1):upper() .. part:sub(2) .. ": " .. shown
end

local function hex_byte(byte) return string.format("0x%02x", byte) end

local function enumeration_text(type_name, value, sibling)
  local name = enumerations[type_name][value]
  local text = name or "unknown " .. type_name
  if sibling then text = escaped(text, false) end
  if not name then text = text .. " (" .. value .. ")" end
  return text
end

local function bytes_text(count) return count .. (count == 1 and " byte" or " bytes") end

local function count_text(count)
  if count < 0 then return "empty (count " .. count .. ")" end
  return count .. (count == 1 and " element" or " elements")
end

-- A walk over one ticket from `base` in `tvb`; `tree` is nil where it only measures. Where the
-- bytes run out, it raises the stop, which names the part, where it should have begun, the
-- bytes it asked for and the path of the value being read.
local Walk = {}
Walk.__index = Walk

local function new_walk(tvb, base, tree)
  return setmetatable({ tvb = tvb, base = base, limit = tvb:len(), tree = tree, open = {},
    least_end = base, beyond = nil }, Walk)
end

-- `part_at` is where the part began: before `at` where a sibling's marshaller read some of its
-- bytes.
function Walk:stop(part, at, needed, at_least, part_at)
  error({ jobspeci_stop = true, part = part, at = at, needed = needed, at_least = at_least,
    part_at = part_at or at,
    path = self.open[#self.open].path }, 0)
end

function Walk:need(at, count, part)
  if self.limit - at < count then self:stop(part, at, count, false) end
end

-- A length or a count, held against what the stream may still bring and, as the inspector
-- does, against all the bytes there are.
function Walk:announce(at, number, least_end, is_count)
  if least_end > self.least_end then self.least_end = least_end end
  local whole = self.limit - self.base
  if self.beyond == nil and number > whole then
    local bytes = whole .. (whole == 1 and " byte" or " bytes")
    if is_count then
      self.beyond = "the count at offset " .. (at - self.base) .. " of " ..
        self.open[#self.open].path .. ", " .. number ..
        " elements, is more than the whole input of " .. bytes .. " can hold"
    else
      self.beyond = "the whole input is only " .. bytes
    end
  end
end

function Walk:enter(at, path, name)
  local entry = { at = at, path = path, name = name, depth = #self.open, note = "" }
  if self.tree then
    local parent = self.open[#self.open]
    entry.item = parent.item:add(fields.field, self.tvb(at, 0), path)
  end
  self.open[#self.open + 1] = entry
  return entry
end

function Walk:label(entry)
  local value = entry.value or kCutShort
  if entry.depth == 0 then
    return "jobspeci " .. entry.path .. (value ~= "" and ": " .. value or "")
  end
  return entry.name .. ": " .. value .. entry.note
end

function Walk:leave(at)
  local entry = table.remove(self.open)
  if self.tree then
    entry.item:set_len(at - entry.at)
    entry.item:set_text(self:label(entry))
    if entry.record_item then entry.record_item:set_len(at - entry.record_at) end
  end
end

-- What was open where the bytes ran out runs to their end.
function Walk:close_cut_short()
  for index = #self.open, 1, -1 do
    local entry = self.open[index]
    if self.tree then
      entry.item:set_len(self.limit - entry.at)
      entry.item:set_text(self:label(entry))
      if entry.record_item then entry.record_item:set_len(self.limit - entry.record_at) end
    end
  end
end

-- A part's item in the open value's subtree.
function Walk:add(protofield, at, length, value, label, little_endian)
  if not self.tree then return nil end
  local parent = self.open[#self.open].item
  local range = self.tvb(at, length)
  local item
  if little_endian then
    item = parent:add_le(protofield, range, value)
  else
    item = parent:add(protofield, range, value)
  end
  item:set_text(label)
  return item
end

local walk_record

-- A record of a sibling library that its marshaller reads value by value (pagemarks'
-- PageNumberSettings): a shortfall is known only to be more than what remains.
local function walk_sibling_record(walk, field, at)
  local record = records[field.type]
  local part = field.owner .. " value"
  local shortfall = function(position, count)
    if walk.limit - position < count then
      walk:stop(part, position, walk.limit - position + 1, true, at)
    end
  end
  local position, pieces, items = at, {}, {}
  for _, member in ipairs(record.fields) do
    local protofield = typed[record.name][member.name]
    if member.kind == "bool" then
      shortfall(position, 1)
      local byte = walk.tvb(position, 1):uint()
      pieces[#pieces + 1] = member.name .. "=" .. (byte ~= 0 and "1" or "0")
      items[#items + 1] = { protofield, position, 1, byte ~= 0,
        member.name .. ": " .. (byte ~= 0 and "1" or "0") }
      position = position + 1
    elseif member.kind == "int" then
      shortfall(position, 4)
      local number = walk.tvb(position, 4):le_int()
      pieces[#pieces + 1] = member.name .. "=" .. number
      items[#items + 1] = { protofield, position, 4, number, member.name .. ": " .. number, true }
      position = position + 4
    else -- a text
      shortfall(position, 4)
      local length = walk.tvb(position, 4):le_uint()
      items[#items + 1] = { fields.length, position, 4, length, "Length: " .. bytes_text(length),
        true }
      position = position + 4
      shortfall(position, length)
      local text = walk.tvb:raw(position, length)
      pieces[#pieces + 1] = member.name .. "=" .. text
      items[#items + 1] = { protofield, position, length, text,
        member.name .. ": \"" .. escaped(text, true) .. '"' }
      position = position + length
    end
  end
  local shown = escaped(record.name .. "{" .. table.concat(pieces, ", ") .. "}", false)
  local item = walk:add(typed[field.record][field.name], at, position - at, shown,
    part_label(part, shown))
  if item then
    for _, piece in ipairs(items) do
      local child
      if piece[6] then
        child = item:add_le(piece[1], walk.tvb(piece[2], piece[3]), piece[4])
      else
        child = item:add(piece[1], walk.tvb(piece[2], piece[3]), piece[4])
      end
      child:set_text(piece[5])
    end
  end
  return position, shown
end

-- The value of `field` from `at`; returns where it ends and its text.
local function walk_value(walk, field, at)
  local protofield = typed[field.record][field.name]
  local kind = field.kind
  if kind == "bool" then
    walk:need(at, 1, "value")
    local byte = walk.tvb(at, 1):uint()
    local shown = byte ~= 0 and "1" or "0"
    if byte > 1 then shown = shown .. " (byte " .. hex_byte(byte) .. ")" end
    if field.secret then
      walk:add(protofield, at, 1, kSecretMask, "Value: " .. kSecretMask)
      return at + 1, kSecretMask
    end
    walk:add(protofield, at, 1, byte ~= 0, "Value: " .. shown)
    return at + 1, shown
  elseif kind == "int" or kind == "enumeration" then
    local sibling = field.form == "sibling"
    local part = sibling and field.owner .. " value" or "value"
    walk:need(at, 4, part)
    local number = walk.tvb(at, 4):le_int()
    local shown = kind == "int" and tostring(number) or
      enumeration_text(field.type, number, sibling)
    if field.secret then
      walk:add(protofield, at, 4, kSecretMask, part_label(part, kSecretMask))
      return at + 4, kSecretMask
    end
    walk:add(protofield, at, 4, number, part_label(part, shown), true)
    return at + 4, shown
  elseif kind == "text" then
    walk:need(at, 4, "length")
    local length = walk.tvb(at, 4):le_uint()
    walk:add(fields.length, at, 4, length, "Length: " .. bytes_text(length), true)
    walk:announce(at, length, at + 4 + length, false)
    walk:need(at + 4, length, "text")
    local shown = field.secret and kSecretMask or
      '"' .. escaped(walk.tvb:raw(at + 4, length), true) .. '"'
    walk:add(protofield, at + 4, length, field.secret and kSecretMask or
      walk.tvb:raw(at + 4, length), "Text: " .. shown)
    return at + 4 + length, shown
  elseif kind == "page_numbers" then
    return walk_sibling_record(walk, field, at)
  elseif kind == "record" then
    local entry = walk.open[#walk.open]
    entry.value = field.type
    if walk.tree then
      entry.record_item = walk:add(protofield, at, 0, field.type, "Record: " .. field.type)
      entry.record_at = at
    end
    return walk_record(walk, records[field.type], at), field.type
  elseif kind == "sequence" then
    walk:need(at, 4, "count")
    local count = walk.tvb(at, 4):le_int()
    local entry = walk.open[#walk.open]
    entry.value = count_text(count)
    walk:add(protofield, at, 4, count, "Count: " .. entry.value, true)
    local element = sequences[field.type].element
    if count > 0 then
      walk:announce(at, count, at + 4 + count * least_size_of_record(element), true)
    end
    local position = at + 4
    local prefix = entry.depth == 0 and "" or entry.path
    for index = 0, count - 1 do
      local element_entry = walk:enter(position, prefix .. "[" .. index .. "]", "[" .. index .. "]")
      element_entry.value = element
      position = walk_record(walk, records[element], position)
      walk:leave(position)
    end
    return position, entry.value
  end
  error("the dissector does not know the kind " .. tostring(kind))
end

local function walk_field(walk, field, at)
  local parent = walk.open[#walk.open]
  local path = parent.depth == 0 and field.name or parent.path .. "." .. field.name
  local entry = walk:enter(at, path, field.name)
  local position = at
  if not field.required then
    walk:need(position, 1, "presence byte")
    local byte = walk.tvb(position, 1):uint()
    -- As the inspector's parts say it: 'none', present, or present (byte 0x07).
    local shown = byte == 0 and kUnassigned or
      (byte == 1 and "present" or "present (byte " .. hex_byte(byte) .. ")")
    walk:add(fields.presence_byte, position, 1, byte, "Presence byte: " .. shown)
    position = position + 1
    if byte == 0 then
      entry.value = kUnassigned
      walk:leave(position)
      return position
    end
    if byte ~= 1 then entry.note = " (presence byte " .. hex_byte(byte) .. ")" end
  end
  local shown
  position, shown = walk_value(walk, field, position)
  entry.value = shown
  walk:leave(position)
  return position
end

walk_record = function(walk, record, at)
  local position = at
  for _, field in ipairs(record.fields) do position = walk_field(walk, field, position) end
  return position
end

-- Walks one value of `type_name` from `base`: its end, or the stop where the bytes ran out.
local function walk_dump(tvb, base, tree, type_name)
  local walk = new_walk(tvb, base, tree)
  if tree then walk.top = tree:add(proto, tvb(base, 0)) end
  local top = { at = base, path = type_name, name = type_name, depth = 0, note = "",
    item = walk.top, value = "" }
  walk.open[1] = top
  local ok, result = pcall(function()
    if records[type_name] then return walk_record(walk, records[type_name], base) end
    local list = { name = type_name, kind = "sequence", type = type_name, required = true,
      record = type_name }
    return select(1, walk_value(walk, list, base))
  end)
  if ok then
    walk:leave(result)
    return { size = result - base, walk = walk }
  end
  if type(result) ~= "table" or not result.jobspeci_stop then error(result, 0) end
  walk:close_cut_short()
  return { stop = result, walk = walk }
end

-- The inspector's message for a stop: "truncated at offset 399 in
-- page_program[1].media.media_type (value): 4 bytes needed, 1 remains".
local function stop_message(stop, base, limit)
  local remaining = limit - stop.at
  local message = "truncated at offset " .. (stop.at - base) .. " in " .. stop.path .. " (" ..
    stop.part .. "): " ..
    (stop.at_least and "more than " .. bytes_text(remaining) or bytes_text(stop.needed)) ..
    " needed, " .. remaining .. (remaining == 1 and " remains" or " remain")
  return message
end


-- As the inspector says where the bytes from `base` are a whole value of other types: "it is a
-- whole TicketSettings dump (jobspeci.record TicketSettings); as a MediaSettings: ".
local function other_types_hint(tvb, base, type_name)
  local whole = {}
  for _, other in ipairs(dump_types) do
    if other ~= type_name then
      local measured = walk_dump(tvb, base, nil, other)
      if measured.size == tvb:len() - base then whole[#whole + 1] = "a " .. other end
    end
  end
  if #whole == 0 then return "" end
  local words
  if #whole == 1 then
    words = "it is a whole " .. whole[1]:sub(3) .. " dump"
  else
    words = "it is a whole dump of " .. table.concat(whole, ", ", 1, #whole - 1) .. " or " ..
      whole[#whole]
  end
  return words .. (#whole == 1 and " (jobspeci.record " .. whole[1]:sub(3) .. ")" or
    " (jobspeci.record names the type)") .. "; as a " .. type_name .. ": "
end

function proto.dissector(tvb, pinfo, tree)
  local type_name = dump_types[proto.prefs.record] or "TicketSettings"
  local size = tvb:len()
  local largest = proto.prefs.largest_ticket
  local offset = 0
  local shown = {}
  pinfo.cols.protocol = "jobspeci"
  while offset < size do
    local measured = walk_dump(tvb, offset, nil, type_name)
    local stop = measured.stop
    if stop then
      local walk = measured.walk
      local wanted_end = stop.at + (stop.at_least and size - stop.at + 1 or stop.needed)
      if walk.least_end > wanted_end then wanted_end = walk.least_end end
      local fits = wanted_end - offset <= largest
      if pinfo.can_desegment > 0 and fits then
        pinfo.desegment_offset = offset
        pinfo.desegment_len = stop.at_least and DESEGMENT_ONE_MORE_SEGMENT or wanted_end - size
        break
      end
      local message = stop_message(stop, offset, size)
      -- A length or a count past all the bytes there are says that they are likely another
      -- record's, as the inspector says it.
      if walk.beyond then
        message = message .. "; " .. walk.beyond
        local others = other_types_hint(tvb, offset, type_name)
        if others == "" then
          message = message .. ": it is likely no " .. type_name ..
            " dump (jobspeci.record names the type)"
        else
          message = others .. message
        end
      end
      local displayed = walk_dump(tvb, offset, tree, type_name)
      local innermost = displayed.walk.open[#displayed.walk.open]
      local target = innermost and innermost.item or displayed.walk.top
      -- Over the part that the bytes ran out in, to their end.
      local cut = tvb(stop.part_at, size - stop.part_at)
      target:add_tvb_expert_info(malformed, cut, message)
      if pinfo.can_desegment > 0 then
        target:add_tvb_expert_info(not_reassembled, cut,
          "not reassembled: the ticket would take at least " .. bytes_text(wanted_end - offset) ..
          ", more than jobspeci.largest_ticket, " .. bytes_text(largest))
      end
      shown[#shown + 1] = type_name .. ": " .. message
      break
    end
    walk_dump(tvb, offset, tree, type_name)
    shown[#shown + 1] = type_name .. " (" .. bytes_text(measured.size) .. ")"
    offset = offset + measured.size
  end
  if #shown > 0 then pinfo.cols.info = table.concat(shown, ", ") end
  return size
end

local tcp_ports = DissectorTable.get("tcp.port")
tcp_ports:add_for_decode_as(proto)
local registered_port = default_port
tcp_ports:add(default_port, proto)
function proto.prefs_changed()
  if proto.prefs.tcp_port == registered_port then return end
  if registered_port ~= 0 then tcp_ports:remove(registered_port, proto) end
  registered_port = proto.prefs.tcp_port
  if registered_port ~= 0 then tcp_ports:add(registered_port, proto) end
end
