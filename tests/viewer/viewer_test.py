"""The viewer page that `jobspeci-inspect view` writes, opened in headless Chromium through
Selenium and held against what the inspector itself says of the same dumps
(`decode --annotate=json`, `diff`, `decode`'s messages).

Run by ctest (tests/viewer/CMakeLists.txt) as `python3 viewer_test.py <TestClass>`, with the
programs in the environment: JOBSPECI_INSPECT, CHROMIUM, CHROMEDRIVER, and JOBSPECI_SCREENSHOT,
where the test of the example ticket writes its screenshot.
"""

import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

INSPECT = os.environ.get("JOBSPECI_INSPECT", "jobspeci-inspect")
CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")
SCREENSHOT = os.environ.get("JOBSPECI_SCREENSHOT")

work = None  # the folder of the dumps and pages
browser = None  # one headless Chromium for all tests


def setUpModule():
    global work, browser
    work = tempfile.mkdtemp(prefix="jobspeci-viewer-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1600,1200",
                     "--disable-dev-shm-usage", f"--user-data-dir={os.path.join(work, 'profile')}"):
        options.add_argument(argument)
    browser = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def tearDownModule():
    if browser is not None:
        browser.quit()
    shutil.rmtree(work, ignore_errors=True)


def inspect(*arguments, input_bytes=None, status=0):
    # In the work folder, so that the pages name their dumps as given, without the folder.
    done = subprocess.run([INSPECT, *arguments], input=input_bytes, capture_output=True,
                          check=False, cwd=work)
    if status is not None and done.returncode != status:
        raise AssertionError(f"{arguments} exited {done.returncode}: {done.stderr.decode()}")
    return done


def path_of(name):
    return os.path.join(work, name)


def write(name, data):
    with open(path_of(name), "wb") as file:
        file.write(data)
    return path_of(name)


def annotated(dump, *arguments):
    """decode --annotate=json's objects: the parts, the records and sequences, the error."""
    done = inspect("decode", "--annotate=json", *arguments, dump, status=None)
    return [json.loads(line) for line in done.stdout.decode().splitlines()]


def ranges_of(objects):
    """Each path's bytes as the annotated view gives them: a record's or a sequence's from its
    object, a field's from the first of its parts to the end of its last."""
    ranges = {}
    for item in objects:
        if item["kind"] in ("record", "sequence"):
            ranges[item["path"]] = (item["offset"], item["offset"] + item["length"])
        elif item["kind"] == "part" and item["path"] not in ranges:
            ranges[item["path"]] = (item["offset"], item["offset"] + item["length"])
        elif item["kind"] == "part":
            start, end = ranges[item["path"]]
            ranges[item["path"]] = (min(start, item["offset"]),
                                    max(end, item["offset"] + item["length"]))
        elif item["kind"] == "error":
            # The part that the bytes ran out in, from where it began to the dump's end, belongs
            # to its path and to the records that hold it, as decode --annotate's lines show.
            path = item["path"]
            start, end = ranges.get(path, (item["offset"], item["offset"]))
            ranges[path] = (min(start, item["offset"]), item["offset"] + item["length"])
    return ranges


def view(name, *arguments, status=0):
    """Writes the page of `arguments` and opens it; returns the page's HTML."""
    page = path_of(name)
    done = inspect("view", *arguments, "-o", page, status=status)
    browser.get("file://" + page)
    with open(page, encoding="ascii") as file:
        return file.read(), done


def script(code, *arguments):
    return browser.execute_script(code, *arguments)


def lit_bytes(panel=0):
    return script(f"""return Array.from(document.querySelectorAll('#panel{panel} .hex .b.lit'),
                       (b) => Number(b.dataset.offset));""")


# What the first panel shows lit, in one call: the bytes, the status line's path and part, the
# tree's lit lines drawn and the lines of the records that hold them.
SHOWN = """const panel = window.jobspeciViewer.panels[0];
  const paths = (selector) => Array.from(document.querySelectorAll(selector),
    (line) => panel.dump.fullPath(Number(line.dataset.path))).sort();
  const here = document.querySelector('#status .here');
  return {
    lit: Array.from(document.querySelectorAll('#panel0 .hex .b.lit'),
                    (b) => Number(b.dataset.offset)),
    here: here ? [Number(here.dataset.offset), Number(here.dataset.length)] : null,
    part: here ? here.textContent : '',
    path: document.querySelector('#status .path').textContent,
    lines: paths('#panel0 .tree .line.lit'),
    // Of every line, drawn or not: the tree draws only those in view.
    holders: Array.from(panel.lines).filter((path) => path >= 0 &&
      panel.lineClass(path).split(' ').includes('holds')).map(
      (path) => panel.dump.fullPath(path)).sort(),
  };"""


def tree_line(panel, path):
    """The line of `path` in the tree, brought into view."""
    index = script(f"""const panel = window.jobspeciViewer.panels[{panel}];
                       const index = panel.dump.pathIndex(arguments[0]);
                       if (index >= 0) panel.reveal(index);
                       return index;""", path)
    assert index >= 0, path
    return browser.find_element(By.CSS_SELECTOR, f'#panel{panel} .tree .line[data-path="{index}"]')


def hover(element):
    ActionChains(browser).move_to_element(element).perform()


class Dumps:
    """The example ticket, an edited one, a cut one and one of hostile texts, made once."""
    made = None

    @classmethod
    def get(cls):
        if cls.made is None:
            cls.made = cls()
        return cls.made

    def __init__(self):
        self.example = inspect("example").stdout
        self.example_file = write("ticket.bin", self.example)
        revealed = json.loads(inspect("decode", "--json", "--reveal-pincode",
                                      self.example_file).stdout)
        self.pincode = revealed["misc"]["pincode"]
        edited = json.loads(json.dumps(revealed))
        edited["media"]["media_weight"] = 170
        edited["hostname"] = "press-9"
        edited["page_program"][1]["page_range_end"] = 2
        edited["page_program"][1]["media"]["media_type"] = 99
        self.edited_file = write("edited.bin", inspect(
            "encode", input_bytes=json.dumps(edited).encode()).stdout)
        self.cut_file = write("cut.bin", self.example[:400])
        hostile = json.loads(json.dumps(revealed))
        hostile["hostname"] = "<script>window.jobspeciHostile = 1</script>"
        hostile["job_name"] = '"><img src=x onerror="window.jobspeciHostile = 2">'
        hostile["username"] = "</script><script>window.jobspeciHostile = 3</script>"
        self.hostile_file = write("hostile.bin", inspect(
            "encode", input_bytes=json.dumps(hostile).encode()).stdout)


class Example(unittest.TestCase):
    """The example ticket's page, both ways: a field lights exactly the annotated view's bytes,
    a byte its field, the lines that hold it and its part."""

    @classmethod
    def setUpClass(cls):
        cls.dumps = Dumps.get()
        cls.objects = annotated(cls.dumps.example_file)
        cls.html, _ = view("example.html", "ticket.bin")

    def setUp(self):
        browser.get("file://" + path_of("example.html"))
        script("window.jobspeciViewer.panels[0].expandAll();")

    def test_every_field_lights_its_annotated_bytes(self):
        ranges = ranges_of(self.objects)
        self.assertEqual(script("return window.jobspeciViewer.panels[0].dump.pathCount;"),
                         len(ranges))
        for path, (start, end) in ranges.items():
            with self.subTest(path=path):
                hover(tree_line(0, path))
                self.assertEqual(lit_bytes(), list(range(start, end)))
                line = tree_line(0, path)
                self.assertIn("lit", line.get_attribute("class").split())
                self.assertEqual(line.find_element(By.CLASS_NAME, "off").text, str(start))
                self.assertEqual(line.find_element(By.CLASS_NAME, "len").text, str(end - start))

    def test_every_byte_lights_its_field_and_part(self):
        ranges = ranges_of(self.objects)
        parts = [item for item in self.objects if item["kind"] == "part"]
        top = self.objects[0]["path"]
        containers = [item["path"] for item in self.objects
                      if item["kind"] in ("record", "sequence")]
        # The records and sequences that hold a path, the top record included.
        holders = {part["path"]: sorted(
            container for container in containers if container != part["path"] and (
                container == top or part["path"].startswith(container + ".") or
                part["path"].startswith(container + "["))) for part in parts}
        for part in parts:
            for offset in range(part["offset"], part["offset"] + part["length"]):
                with self.subTest(offset=offset):
                    hover(browser.find_element(
                        By.CSS_SELECTOR, f'#panel0 .hex .b[data-offset="{offset}"]'))
                    shown = script(SHOWN)
                    start, end = ranges[part["path"]]
                    self.assertEqual(shown["lit"], list(range(start, end)))
                    self.assertEqual(shown["here"], [part["offset"], part["length"]])
                    self.assertTrue(shown["part"].startswith(part["part"] + " @"), shown["part"])
                    self.assertTrue(shown["part"].endswith(" " + part["value"]), shown["part"])
                    self.assertEqual(shown["path"], part["path"])
                    self.assertEqual(shown["lines"], [part["path"]])
                    self.assertEqual(shown["holders"], holders[part["path"]])

    def test_the_page_asks_for_nothing_and_masks_the_pincode(self):
        for reference in ("http:", "https:", "src="):
            self.assertNotIn(reference, self.html)
        pincode = next(item for item in self.objects if item["path"] == "misc.pincode" and
                       item["part"] == "value")
        carried = re.search(r'"bytes":"([^"]*)"', self.html)[1]
        data = base64.b64decode(carried)
        offset, length = pincode["offset"], pincode["length"]
        self.assertEqual(self.dumps.example[offset:offset + length],
                         self.dumps.pincode.to_bytes(length, "little", signed=True))
        self.assertEqual(data[offset:offset + length], bytes(length))
        self.assertEqual(data[:offset] + data[offset + length:],
                         self.dumps.example[:offset] + self.dumps.example[offset + length:])
        self.assertNotIn(str(self.dumps.pincode), self.html)
        hover(tree_line(0, "misc.pincode"))
        cells = browser.find_elements(By.CSS_SELECTOR, "#panel0 .hex .b.masked")
        self.assertEqual([int(cell.get_attribute("data-offset")) for cell in cells],
                         list(range(offset, offset + length)))
        self.assertEqual({cell.text for cell in cells}, {"**"})
        self.assertIn("****", browser.find_element(By.ID, "status").text)
        self.assertNotIn(str(self.dumps.pincode), browser.find_element(By.TAG_NAME, "body").text)

    def test_records_collapse_and_the_search_finds_a_path(self):
        media = tree_line(0, "media")
        media.find_element(By.CLASS_NAME, "toggle").click()
        shown = script("""const panel = window.jobspeciViewer.panels[0];
                          return Array.from(panel.lines, (path) => path < 0 ? '' :
                            panel.dump.fullPath(path));""")
        self.assertIn("media", shown)
        self.assertNotIn("media.media_type", shown)
        box = browser.find_element(By.CSS_SELECTOR, "#panel0 .search input")
        hover(box)  # off the tree, whose line under the mouse would light instead
        box.send_keys("media.media_weight\n")
        self.assertEqual(browser.find_element(By.CSS_SELECTOR, "#status .path").text,
                         "media.media_weight")
        ranges = ranges_of(self.objects)
        self.assertEqual(browser.find_element(By.CSS_SELECTOR, "#panel0 .search .found").text,
                         f"{sum('media.media_weight' in path for path in ranges)} paths")
        weight = ranges["media.media_weight"]
        self.assertEqual(lit_bytes(), list(range(*weight)))

    def test_the_screenshot(self):
        if not SCREENSHOT:
            self.skipTest("JOBSPECI_SCREENSHOT names no file")
        browser.get("file://" + path_of("example.html"))
        tree_line(0, "media.media_weight").click()
        os.makedirs(os.path.dirname(SCREENSHOT), exist_ok=True)
        self.assertTrue(browser.save_screenshot(SCREENSHOT))


class Damaged(unittest.TestCase):
    """A cut dump's page shows what was read and decode's message; hostile texts stay text; a
    file that is no dump gets decode's message and no page."""

    def test_a_cut_dump_shows_what_was_read_and_where_it_stopped(self):
        dumps = Dumps.get()
        objects = annotated(dumps.cut_file)
        error = objects[-1]
        self.assertEqual(error["kind"], "error")
        _, done = view("cut.html", dumps.cut_file, status=2)
        decode = inspect("decode", dumps.cut_file, status=2)
        self.assertEqual(done.stderr, decode.stderr)
        problem = browser.find_element(By.CSS_SELECTOR, "#panel0 .problem").text
        self.assertIn(error["message"], problem)
        self.assertIn(f"in {error['path']} ({error['part']})", problem)
        ranges = ranges_of(objects)
        # Every path read has its line, and the last line is where the bytes ran out.
        lines = script("""const panel = window.jobspeciViewer.panels[0];
                          panel.expandAll();
                          return Array.from(panel.lines, (path) => path < 0 ? String(path) :
                            panel.dump.fullPath(path));""")
        self.assertEqual(set(lines[:-1]), set(ranges) | {error["path"]})
        self.assertEqual(lines[-1], "-2")
        marked = script("""return Array.from(document.querySelectorAll('#panel0 .hex .b.err'),
                             (b) => Number(b.dataset.offset));""")
        self.assertEqual(marked, list(range(error["offset"], 400)))
        for path in ("page_program[0].page_range_end", "page_program[1].media"):
            with self.subTest(path=path):
                hover(tree_line(0, path))
                self.assertEqual(lit_bytes(), list(range(*ranges[path])))

    def test_bytes_left_over_are_shown_after_the_value(self):
        dumps = Dumps.get()
        dump = write("long.bin", dumps.example + b"xyz")
        for arguments, status in (((), 2), (("--allow-trailing",), 0)):
            with self.subTest(arguments=arguments):
                _, done = view("long.html", *arguments, dump, status=status)
                decode = inspect("decode", *arguments, dump, status=status)
                self.assertEqual(done.stderr, decode.stderr)
                left = script("""return Array.from(document.querySelectorAll('#panel0 .hex .b.left'),
                                   (b) => Number(b.dataset.offset));""")
                self.assertEqual(left, [575, 576, 577])
                script("window.jobspeciViewer.panels[0].reveal(-3);")
                line = browser.find_element(By.CSS_SELECTOR, '#panel0 .tree .line[data-path="-3"]')
                self.assertEqual(line.find_element(By.CLASS_NAME, "value").text,
                                 "3 bytes after the TicketSettings")
                hover(line)
                self.assertEqual(lit_bytes(), [575, 576, 577])

    def test_hostile_texts_stay_text(self):
        dumps = Dumps.get()
        html, _ = view("hostile.html", dumps.hostile_file)
        for reference in ("http:", "https:", "src=", "<img", "</script><script>"):
            self.assertNotIn(reference, html)
        script("window.jobspeciViewer.panels[0].expandAll();")
        shown = {item["path"]: item["value"] for item in annotated(dumps.hostile_file)
                 if item["kind"] == "part" and item["part"] == "text"}
        for path in ("hostname", "job_name", "username"):
            with self.subTest(path=path):
                line = tree_line(0, path)
                hover(line)
                self.assertEqual(line.find_element(By.CLASS_NAME, "value").text, shown[path])
                line.click()
        self.assertIsNone(script("return window.jobspeciHostile;"))
        self.assertEqual(browser.find_elements(By.TAG_NAME, "img"), [])
        self.assertEqual(len(browser.find_elements(By.TAG_NAME, "script")), 2)

    def test_a_file_that_is_no_dump_gets_the_message_and_no_page(self):
        dumps = Dumps.get()
        as_json = inspect("decode", "--json", dumps.example_file).stdout
        hex_text = inspect("example", "--hex").stdout
        cases = {
            "json": (write("ticket.json", as_json), ()),
            "hex text": (write("ticket.hex", hex_text), ()),
            "another type": (dumps.example_file, ("--type", "MediaSettings")),
            "random bytes": (write("random.bin", b"\x01\xff\xff\xff\x7f" + bytes(range(200))), ()),
            "empty": (write("empty.bin", b""), ()),
        }
        for case, (dump, arguments) in cases.items():
            with self.subTest(case=case):
                page = path_of(f"no-dump-{case}.html")
                done = inspect("view", *arguments, dump, "-o", page, status=2)
                decode = inspect("decode", *arguments, dump, status=2)
                self.assertEqual(done.stderr, decode.stderr)
                self.assertFalse(os.path.exists(page))


class Large(unittest.TestCase):
    """A ticket of 2000 page ranges: the page stays within its size, draws only what shows and
    starts with the records below the top collapsed; a byte far down, clicked, opens its records
    and lights its field's bytes as the annotated view gives them."""

    def test_a_byte_far_down_finds_its_field(self):
        dumps = Dumps.get()
        revealed = json.loads(inspect("decode", "--json", "--reveal-pincode",
                                      dumps.example_file).stdout)
        ranges_of_pages = revealed["page_program"]
        revealed["page_program"] = [dict(ranges_of_pages[i % 2], page_range_start=i + 1,
                                         page_range_end=i + 1) for i in range(2000)]
        dump = write("large.bin", inspect(
            "encode", input_bytes=json.dumps(revealed).encode()).stdout)
        html, _ = view("large.html", dump)
        size = os.path.getsize(dump)
        self.assertLessEqual(len(html), 8 * size + 300 * 1024)
        objects = annotated(dump)
        ranges = ranges_of(objects)
        drawn = len(browser.find_elements(By.CSS_SELECTOR, "#panel0 .hex .line"))
        self.assertLess(drawn, 200)
        self.assertLess(len(browser.find_elements(By.CSS_SELECTOR, "#panel0 .tree .line")), 200)
        # The last part of a field of a record inside page range 1235.
        target = [item for item in objects if item["kind"] == "part" and
                  item["path"].startswith("page_program[1235].") and
                  item["path"].count(".") == 2][-1]
        script("""const scroller = document.querySelector('#panel0 .hex .scroller');
                  scroller.scrollTop = Math.floor(arguments[0] / 16) * 18;
                  window.jobspeciViewer.panels[0].hexLines.render();""", target["offset"])
        browser.find_element(
            By.CSS_SELECTOR,
            f'#panel0 .hex .b[data-offset="{target["offset"] + target["length"] - 1}"]').click()
        self.assertEqual(lit_bytes(), list(range(*ranges[target["path"]])))
        line = browser.find_element(By.CSS_SELECTOR, "#panel0 .tree .line.sel")
        self.assertEqual(script("""const panel = window.jobspeciViewer.panels[0];
            return panel.dump.fullPath(Number(arguments[0].dataset.path));""", line),
                         target["path"])
        self.assertEqual(line.find_element(By.CLASS_NAME, "value").text, target["value"])


class Compared(unittest.TestCase):
    """Two dumps side by side: the page lists and marks exactly diff's differences, with
    --ignore and --only as diff takes them."""

    def test_the_marks_are_diffs_differences(self):
        dumps = Dumps.get()
        ranges = [ranges_of(annotated(dumps.example_file)),
                  ranges_of(annotated(dumps.edited_file))]
        cases = {
            "all": (),
            "ignore": ("--ignore", "media", "--ignore", "page_program[*].page_range_end"),
            "only": ("--only", "page_program"),
            "none": ("--only", "finishing"),
        }
        for case, options in cases.items():
            with self.subTest(case=case):
                diff = inspect("diff", *options, dumps.example_file, dumps.edited_file,
                               status=None).stdout.decode().splitlines()
                self.assertEqual(case == "none", diff == [])
                view("diff.html", *options, dumps.example_file, dumps.edited_file)
                listed = [item.text for item in
                          browser.find_elements(By.CSS_SELECTOR, "#differences li")]
                self.assertEqual(listed, diff)
                paths = [line.split(": ")[0] for line in diff]
                for panel in (0, 1):
                    marked = script(f"""const panel = window.jobspeciViewer.panels[{panel}];
                        return panel.marked.map((path) => panel.dump.fullPath(path));""")
                    self.assertEqual(marked, [path for path in paths if path in ranges[panel]])
                    expected = sorted({offset for path in marked
                                       for offset in range(*ranges[panel][path])})
                    self.assertEqual(script(f"""const panel = window.jobspeciViewer.panels[{panel}];
                        return Array.from(panel.differsBytes.keys()).filter(
                          (offset) => panel.differsBytes[offset]);"""), expected)
                    for path in marked:
                        line = tree_line(panel, path)
                        self.assertIn("differs", line.get_attribute("class").split())

    def test_the_options_need_two_dumps_and_paths_that_name_fields(self):
        dumps = Dumps.get()
        page = path_of("refused.html")
        done = inspect("view", "--ignore", "media", dumps.example_file, "-o", page, status=2)
        self.assertIn("--ignore and --only compare two dumps", done.stderr.decode())
        done = inspect("view", "--ignore", "medai", dumps.example_file, dumps.edited_file,
                       "-o", page, status=2)
        diff = inspect("diff", "--ignore", "medai", dumps.example_file, dumps.edited_file,
                       status=2)
        self.assertEqual(done.stderr, diff.stderr)
        self.assertFalse(os.path.exists(page))


if __name__ == "__main__":
    unittest.main()
