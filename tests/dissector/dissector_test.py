"""The dissector that `jobspeci-inspect dissector` writes, run in tshark on captures that text2pcap
makes of dumps, held against what the inspector itself says of the same dumps.

Run by ctest (tests/dissector/CMakeLists.txt) as `python3 dissector_test.py <TestClass>`, with
the programs and the dissector in the environment: JOBSPECI_INSPECT, JOBSPECI_DISSECTOR,
TSHARK, TEXT2PCAP.
"""

import json
import os
import random
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

INSPECT = os.environ.get("JOBSPECI_INSPECT", "jobspeci-inspect")
DISSECTOR = os.environ.get("JOBSPECI_DISSECTOR", "jobspeci.lua")
TSHARK = os.environ.get("TSHARK", "tshark")
TEXT2PCAP = os.environ.get("TEXT2PCAP", "text2pcap")
PORT = 7641  # the dissector's default port

work = None  # the folder of the dumps and captures, made once for all tests


def setUpModule():
    global work
    work = tempfile.mkdtemp(prefix="jobspeci-dissector-")
    # tshark reads no preferences and loads no plugins of the user who runs the tests.
    os.makedirs(os.path.join(work, "config"))


def tearDownModule():
    shutil.rmtree(work, ignore_errors=True)


def run(command, input_bytes=None, status=0):
    done = subprocess.run(command, input=input_bytes, capture_output=True, check=False)
    if status is not None and done.returncode != status:
        raise AssertionError(f"{command} exited {done.returncode}: {done.stderr.decode()}")
    return done


def inspect(*arguments, input_bytes=None, status=0):
    return run([INSPECT, *arguments], input_bytes, status)


def path_of(name):
    return os.path.join(work, name)


def write(name, data):
    with open(path_of(name), "wb") as file:
        file.write(data)
    return path_of(name)


# --- The inspector's view -----------------------------------------------------------------

ANNOTATION_LINE = re.compile(r"^ *(\d+) +(\d+)([+ ]) ( *)(\S+)(?: = (.*))?$")


def annotation(dump, dump_type="TicketSettings", allow_trailing=False):
    """The lines of `decode --annotate` as (offset, length, path, value), bytes left over aside,
    and its message where the dump did not decode."""
    done = inspect("decode", "--annotate", "--type", dump_type, dump,
                   *(["--allow-trailing"] if allow_trailing else []), status=None)
    lines = []
    for text in done.stdout.decode().splitlines():
        if "(left over)" in text:
            continue
        match = ANNOTATION_LINE.match(text)
        assert match, text
        lines.append((int(match[1]), int(match[2]), match[5], match[6] or ""))
    message = None
    if done.returncode != 0:
        prefix = f"jobspeci-inspect: {dump}: "
        error = done.stderr.decode().strip()
        assert error.startswith(prefix), error
        # Where the inspector names its option, the dissector names its preference.
        message = re.sub(r"\(--type\b", "(jobspeci.record", error[len(prefix):])
    return lines, message


def annotated_parts(dump, dump_type="TicketSettings"):
    """The parts of `decode --annotate=json` as (offset, length, path, part, value), the error and
    bytes left over aside."""
    done = inspect("decode", "--annotate=json", "--type", dump_type, dump, status=None)
    objects = [json.loads(line) for line in done.stdout.decode().splitlines()]
    return [(o["offset"], o["length"], o["path"], o["part"], o["value"]) for o in objects
            if o["kind"] == "part"]


# --- Captures -----------------------------------------------------------------------------


def hex_dump(data):
    """A packet as text2pcap reads it: offsets, then the bytes in hex, 16 a line."""
    return "".join(
        f"{offset:06x} " + " ".join(f"{byte:02x}" for byte in data[offset:offset + 16]) + "\n"
        for offset in range(0, len(data), 16))


def capture(name, segments, port=PORT):
    """A capture of one TCP stream to `port`, one segment a piece of bytes."""
    text = write(name + ".txt", "".join(hex_dump(segment) for segment in segments).encode())
    run([TEXT2PCAP, "-q", "-4", "127.0.0.1,127.0.0.2", "-T", f"40000,{port}", text,
         path_of(name)])
    return path_of(name)


def run_tshark(*arguments, first=()):
    """What tshark prints with the dissector loaded, `first` its first options; a Lua error
    fails."""
    environment = dict(os.environ, HOME=work, WIRESHARK_CONFIG_DIR=path_of("config"))
    done = subprocess.run([TSHARK, *first, "-X", f"lua_script:{DISSECTOR}", *arguments],
                          capture_output=True, env=environment, check=False)
    errors = [line for line in done.stderr.decode(errors="replace").splitlines()
              if not line.startswith("Running as user")]
    output = done.stdout.decode(errors="replace")
    if done.returncode != 0 or errors or "Lua Error:" in output:
        raise AssertionError(f"tshark {arguments} exited {done.returncode}: {errors}\n" +
                             "\n".join(line for line in output.splitlines() if "Lua" in line))
    return output


def tshark(pcap, *arguments):
    """What tshark prints of the capture `pcap`."""
    return run_tshark("-r", pcap, *arguments)


def tickets(pcap, *arguments):
    """The jobspeci items of every packet, from tshark's PDML, in order."""
    root = ElementTree.fromstring(tshark(pcap, "-T", "pdml", *arguments))
    return [proto for packet in root.iter("packet") for proto in packet.iter("proto")
            if proto.get("name") == "jobspeci"]


def label_value(element):
    return element.get("showname").split(": ", 1)[1]


def shown_lines(ticket):
    """The ticket's item and its field items as the annotate lines, offsets counted from the
    ticket's first byte."""
    base = int(ticket.get("pos"))
    label = ticket.get("showname")
    assert label.startswith("jobspeci "), label
    top, _, value = label[len("jobspeci "):].partition(": ")
    lines = [(0, int(ticket.get("size")), top, value)]
    for field in ticket.iter("field"):
        if field.get("name") == "jobspeci.field":
            lines.append((int(field.get("pos")) - base, int(field.get("size")), field.get("show"),
                          label_value(field)))
    return lines


PART_NAMES = {"jobspeci.presence_byte": "presence byte", "jobspeci.length": "length"}


def parts(ticket):
    """The ticket's parts as (offset, length, path, part, item): the items in a field item that
    are neither field items nor a record's name, each part once."""
    base = int(ticket.get("pos"))
    found = []

    def visit(element, path):
        for child in element.findall("field"):
            name = child.get("name")
            if name == "jobspeci.field":
                visit(child, child.get("show"))
            elif name.startswith("jobspeci.") and not child.get("showname").startswith("Record:"):
                part = PART_NAMES.get(name) or child.get("showname").split(": ", 1)[0].lower()
                found.append((int(child.get("pos")) - base, int(child.get("size")), path, part,
                              child))
    visit(ticket, ticket.get("showname")[len("jobspeci "):].partition(": ")[0])
    return found


# --- The dumps ----------------------------------------------------------------------------

class Dumps:
    """The example ticket, an edited one and a cut one, made once."""
    made = None

    @classmethod
    def get(cls):
        if cls.made is None:
            cls.made = cls()
        return cls.made

    def __init__(self):
        self.example = inspect("example").stdout
        self.example_file = write("example.bin", self.example)
        revealed = json.loads(inspect("decode", "--json", "--reveal-pincode",
                                      self.example_file).stdout)
        self.pincode = revealed["misc"]["pincode"]
        # What the edited ticket adds: a value to filter on, values without a name (one of
        # this library's enumerations and one of colorprefs'), texts of bytes that are shown
        # escaped, and, patched in below, a presence byte and a bool's byte that are neither
        # 0x00 nor 0x01.
        edited = json.loads(json.dumps(revealed))
        edited["media"]["media_weight"] = 170
        edited["media"]["media_type"] = 99
        edited["misc"]["cmyk_rendering_intent"] = 9
        edited["misc"]["page_numbers"]["prefix"] = "p\n\u00e9"
        edited["hostname"] = 'press "7"\t\\\x1b'
        edited["page_program"][1]["page_range_end"] = 2
        data = bytearray(inspect("encode", input_bytes=json.dumps(edited).encode()).stdout)
        lines, _ = annotation(write("edited.bin", bytes(data)))
        offsets = {path: offset for offset, _, path, _ in lines}
        data[offsets["hostname"]] = 0x05
        data[offsets["finishing.collate"] + 1] = 0x07
        self.edited = bytes(data)
        self.edited_file = write("edited.bin", self.edited)
        self.cut = self.example[:400]
        self.cut_file = write("cut.bin", self.cut)


class MatchesTheInspector(unittest.TestCase):
    """tshark shows every field of every dump as `decode --annotate` does, and every part as
    `decode --annotate=json` does, whole or cut, in one segment, across three and two to a
    segment; the parts tile the bytes."""

    @classmethod
    def setUpClass(cls):
        cls.dumps = Dumps.get()

    def assertShownAsAnnotated(self, ticket, dump_file, dump_type="TicketSettings"):
        lines, message = annotation(dump_file, dump_type)
        self.assertEqual(shown_lines(ticket), lines)
        # Every part, as the machine-readable annotate gives it: where, what and its value.
        annotated = annotated_parts(dump_file, dump_type)
        self.assertTrue(annotated)
        self.assertEqual([(offset, length, path, part, label_value(item))
                          for offset, length, path, part, item in parts(ticket)], annotated)
        # The parts, and the expert info over the part that the bytes ran out in, cover every
        # byte once.
        pieces = [(offset, length, path) for offset, length, path, _, _ in parts(ticket)]
        base = int(ticket.get("pos"))
        # The expert info's bytes are those of the item that holds it.
        for item in ticket.iter("field"):
            for expert in item.findall("field"):
                if expert.get("name") == "_ws.expert" and expert.find(
                        "field[@name='jobspeci.malformed']") is not None:
                    pieces.append((int(item.get("pos")) - base, int(item.get("size")), "error"))
        position = 0
        for offset, length, path in sorted(pieces):
            self.assertEqual(offset, position, path)
            position += length
        self.assertEqual(position, lines[0][1])
        self.assertEqual(len(pieces) > len(parts(ticket)), message is not None)

    def test_each_dump_in_a_segment_of_its_own(self):
        dumps = self.dumps
        shown = tickets(capture("each.pcap", [dumps.example, dumps.edited]))
        self.assertEqual(len(shown), 2)
        self.assertShownAsAnnotated(shown[0], dumps.example_file)
        self.assertShownAsAnnotated(shown[1], dumps.edited_file)

    def test_a_ticket_over_three_segments(self):
        example = self.dumps.example
        # The cuts fall inside a text (job_name) and inside an int (page_range_end).
        shown = tickets(capture("split.pcap", [example[:60], example[60:392], example[392:]]))
        self.assertEqual(len(shown), 1)
        self.assertShownAsAnnotated(shown[0], self.dumps.example_file)

    def test_two_tickets_in_a_segment(self):
        dumps = self.dumps
        shown = tickets(capture("pair.pcap", [dumps.example + dumps.edited]))
        self.assertEqual(len(shown), 2)
        self.assertShownAsAnnotated(shown[0], dumps.example_file)
        self.assertShownAsAnnotated(shown[1], dumps.edited_file)

    def test_a_cut_ticket_is_reported_in_the_inspectors_words(self):
        pcap = capture("cut.pcap", [self.dumps.cut])
        # Reassembling, tshark waits for the rest of the ticket; dissecting each segment as it
        # stands, it reports where the bytes ran out.
        self.assertEqual(tickets(pcap), [])
        shown = tickets(pcap, "-o", "tcp.desegment_tcp_streams:FALSE")
        self.assertEqual(len(shown), 1)
        self.assertShownAsAnnotated(shown[0], self.dumps.cut_file)
        _, message = annotation(self.dumps.cut_file)
        self.assertEqual(message, "truncated at offset 399 in page_program[1].media.media_type "
                         "(value): 4 bytes needed, 1 remains")
        experts = [field for field in shown[0].iter("field")
                   if field.get("name") == "_ws.expert.message"]
        self.assertEqual([expert.get("show") for expert in experts], [message])

    def test_the_example_cut_at_every_length(self):
        """Each packet a dump of its own, handed to the dissector whole (text2pcap -P): every
        cut of the example is shown and reported as the inspector shows and reports it, in a
        text, an int, a presence byte, a count and a sibling's value alike."""
        example = self.dumps.example
        cuts = [example[:length] for length in range(1, len(example))]
        text = write("cuts.txt", "".join(hex_dump(cut) for cut in cuts).encode())
        run([TEXT2PCAP, "-q", "-P", "jobspeci", text, path_of("cuts.pcap")])
        shown = tickets(path_of("cuts.pcap"))
        self.assertEqual(len(shown), len(cuts))
        parts_cut = set()
        for cut, ticket in zip(cuts, shown):
            with self.subTest(length=len(cut)):
                lines, message = annotation(write("cut-at.bin", cut))
                self.assertShownAsAnnotated(ticket, path_of("cut-at.bin"))
                experts = [field.get("show") for field in ticket.iter("field")
                           if field.get("name") == "_ws.expert.message"]
                self.assertEqual(experts, [message])
                parts_cut.add(re.search(r"\((.*?)\): ", message)[1])
        self.assertEqual(parts_cut, {"presence byte", "value", "length", "text", "count",
                                     "colorprefs value", "pagemarks value"})

    def test_every_part_is_named_after_its_record_field(self):
        """The items of values, texts, counts and siblings' values are the protocol field of
        the record field whose path their field item has."""
        descriptor = json.loads(inspect("describe").stdout)
        records = {record["name"]: record for record in descriptor["records"]}
        elements = {sequence["name"]: sequence["element"] for sequence in descriptor["sequences"]}

        def field_at(path):
            record, field = "TicketSettings", None
            for step in re.findall(r"[^.\[\]]+|\[\d+\]", path):
                if step.startswith("["):
                    record = elements[field["type"]]
                    continue
                if field is not None and field["kind"] == "record":
                    record = field["type"]
                field = next(f for f in records[record]["fields"] if f["name"] == step)
                owner = record
            return owner, field

        ticket = tickets(capture("named.pcap", [self.dumps.edited]))[0]
        kinds = set()
        for _, _, path, part, item in parts(ticket):
            if part in ("presence byte", "length"):
                continue
            record, field = field_at(path)
            self.assertEqual(item.get("name"), f"jobspeci.{record}.{field['name']}", path)
            kinds.add(field["kind"])
        self.assertEqual(kinds, {"bool", "int", "text", "enumeration", "page_numbers",
                                 "sequence"})


class FiltersAndFields(unittest.TestCase):
    """Display filters and -T fields on the protocol fields; the pincode never shown."""

    @classmethod
    def setUpClass(cls):
        dumps = Dumps.get()
        cls.dumps = dumps
        cls.pcap = capture("fields.pcap", [dumps.example, dumps.edited])

    def test_a_filter_on_a_field_finds_the_edited_ticket(self):
        output = tshark(self.pcap, "-Y", "jobspeci.MediaSettings.media_weight == 170",
                        "-T", "fields", "-e", "frame.number")
        self.assertEqual(output, "2\n")
        output = tshark(self.pcap, "-Y", "jobspeci.field == \"page_program[1].page_range_end\" "
                        "and jobspeci.PageRangeSettings.page_range_end == 2",
                        "-T", "fields", "-e", "frame.number")
        self.assertEqual(output, "2\n")

    def test_fields_give_the_values_of_every_occurrence(self):
        output = tshark(self.pcap, "-T", "fields", "-E", "separator=|",
                        "-e", "jobspeci.MediaSettings.media_weight",
                        "-e", "jobspeci.MediaSettings.media_type",
                        "-e", "jobspeci.TicketSettings.page_program",
                        "-e", "jobspeci.FinishingSettings.collate")
        self.assertEqual(output.splitlines(),
                         ["150,300,150,300|0,0,0,0|2|1", "170,300,150,300|99,0,0,0|2|1"])

    def test_the_pincode_is_masked(self):
        pincode = str(self.dumps.pincode)
        output = tshark(self.pcap, "-T", "fields",
                        "-e", "jobspeci.UncategorizedSettings.pincode")
        self.assertEqual(output, "****\n****\n")
        tree = tshark(self.pcap, "-V", "-O", "jobspeci")
        self.assertNotIn(pincode, tree)
        self.assertIn("pincode: ****", tree)
        for ticket in tickets(self.pcap):
            for field in ticket.iter("field"):
                self.assertNotIn(pincode, field.get("show") or "")
                self.assertNotIn(pincode, field.get("showname") or "")


class Preferences(unittest.TestCase):
    """The record a stream carries, the TCP port and Decode As."""

    @classmethod
    def setUpClass(cls):
        cls.dumps = Dumps.get()

    def test_the_record_of_the_stream(self):
        ticket = json.loads(inspect("decode", "--json", "--reveal-pincode",
                                    self.dumps.edited_file).stdout)
        for dump_type, value in [("MediaSettings", ticket["media"]),
                                 ("PageRangesList", ticket["page_program"])]:
            with self.subTest(dump_type):
                data = inspect("encode", "--type", dump_type,
                               input_bytes=json.dumps(value).encode()).stdout
                dump_file = write(dump_type + ".bin", data)
                shown = tickets(capture(dump_type + ".pcap", [data, data]),
                                "-o", f"jobspeci.record:{dump_type}")
                self.assertEqual(len(shown), 2)
                lines, _ = annotation(dump_file, dump_type)
                self.assertEqual(shown_lines(shown[1]), lines)

    def test_the_port_and_decode_as(self):
        pcap = capture("port.pcap", [self.dumps.example], port=9100)
        self.assertEqual(tickets(pcap), [])
        self.assertEqual(len(tickets(pcap, "-o", "jobspeci.tcp_port:9100")), 1)
        self.assertEqual(len(tickets(pcap, "-d", "tcp.port==9100,jobspeci")), 1)
        # Moved off the default port, the dissector leaves it.
        default = capture("default.pcap", [self.dumps.example])
        self.assertEqual(tickets(default, "-o", "jobspeci.tcp_port:9100"), [])


class BadInput(unittest.TestCase):
    """Another record's stream, garbage and random bytes stop at the first part that does not
    fit, with expert info, and never make the dissector fail or wait for what cannot come."""

    def experts(self, pcap, *arguments):
        return [field.get("show") for ticket in tickets(pcap, *arguments)
                for field in ticket.iter("field") if field.get("name") == "_ws.expert.message"]

    def test_another_records_stream(self):
        """A ticket read as MediaSettings: one after another, as the inspector reads each from
        where the one before ended, until one does not fit."""
        example = Dumps.get().example
        shown = tickets(capture("other.pcap", [example]), "-o", "jobspeci.record:MediaSettings",
                        "-o", "tcp.desegment_tcp_streams:FALSE")
        self.assertTrue(shown)
        start = int(shown[0].get("pos"))
        for index, ticket in enumerate(shown):
            offset = int(ticket.get("pos")) - start
            rest = write(f"other-{index}.bin", example[offset:])
            lines, message = annotation(rest, "MediaSettings", allow_trailing=True)
            self.assertEqual(shown_lines(ticket), lines)
            experts = [field.get("show") for field in ticket.iter("field")
                       if field.get("name") == "_ws.expert.message"]
            self.assertEqual(experts, [message] if message else [])
        self.assertIsNotNone(message)

    def test_a_huge_length_is_reported_not_waited_for(self):
        # hostname present, its length 0xffffffff: more than the largest ticket reassembled.
        pcap = capture("huge.pcap", [bytes([0x01, 0xff, 0xff, 0xff, 0xff]) + b"x" * 20])
        self.assertEqual(self.experts(pcap), [
            "truncated at offset 5 in hostname (text): 4294967295 bytes needed, 20 remain; the "
            "whole input is only 25 bytes: it is likely no TicketSettings dump (jobspeci.record "
            "names the type)",
            "not reassembled: the ticket would take at least 4294967300 bytes, more than "
            "jobspeci.largest_ticket, 67108864 bytes"])
        # A count of elements that no ticket of that size can hold is reported at once too.
        ticket = bytearray([0x00] * 13)  # hostname to agent_version, all absent
        ticket += bytes([0x00, 0x00, 0x00])  # media, finishing, misc absent
        ticket += bytes([0x01, 0xff, 0xff, 0xff, 0x7f])  # page_program: 2147483647 elements
        pcap = capture("count.pcap", [bytes(ticket)])
        message, not_reassembled = self.experts(pcap)
        self.assertIn("not reassembled", not_reassembled)
        self.assertIn("truncated at offset 21 in page_program[0].page_range_type (value)",
                      message)
        self.assertIn("the count at offset 17 of page_program, 2147483647 elements", message)

    def test_random_bytes_on_the_port(self):
        """Random segments, and copies of the example with a few bytes changed at random, which
        reach the fields deep inside it."""
        generator = random.Random(27)
        noise = [bytes(generator.getrandbits(8) for _ in range(generator.randint(1, 1460)))
                 for _ in range(400)]
        example = Dumps.get().example
        mutants = []
        for _ in range(400):
            mutant = bytearray(example)
            for _ in range(generator.randint(1, 4)):
                mutant[generator.randrange(len(mutant))] = generator.getrandbits(8)
            mutants.append(bytes(mutant))
        for name, segments in [("noise", noise), ("mutants", mutants)]:
            pcap = capture(name + ".pcap", segments)
            for arguments in [(), ("-o", "tcp.desegment_tcp_streams:FALSE")]:
                with self.subTest(name=name, arguments=arguments):
                    tree = tshark(pcap, "-V", *arguments)
                    self.assertIn("jobspeci ", tree)


class Loads(unittest.TestCase):
    """tshark loads the dissector without error and knows every protocol field."""

    def test_every_record_field_is_a_protocol_field(self):
        listed = run_tshark(first=("-G", "fields"))
        names = {line.split("\t")[2] for line in listed.splitlines()
                 if line.startswith("F\t") and "\tjobspeci\t" in line}
        descriptor = json.loads(inspect("describe").stdout)
        expected = {f"jobspeci.{record['name']}.{field['name']}"
                    for record in descriptor["records"] for field in record["fields"]}
        self.assertGreater(len(expected), 180)
        self.assertLessEqual(expected, names)
        self.assertLessEqual({"jobspeci.field", "jobspeci.presence_byte", "jobspeci.length"},
                             names)


if __name__ == "__main__":
    unittest.main()
