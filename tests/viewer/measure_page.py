"""Measures the viewer page of a large realistic ticket in headless Chromium: the page's size
against its dump's, the time to its first view and the time a hover takes. Run by hand, not by
ctest (speed is no test):

    PYTHONPATH=build/dev/python/testing /usr/bin/python3 tests/viewer/measure_page.py \
        build/dev/tools/inspect/jobspeci-inspect [page ranges, 7180 for 5 MB]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

import _jobspeci_testing
from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def main():
    inspect = sys.argv[1]
    page_ranges = int(sys.argv[2]) if len(sys.argv) > 2 else 7180
    work = tempfile.mkdtemp(prefix="jobspeci-measure-")
    dump = os.path.join(work, "large.bin")
    page = os.path.join(work, "large.html")
    with open(dump, "wb") as file:
        file.write(_jobspeci_testing.realistic_ticket(page_ranges))
    started = time.monotonic()
    subprocess.run([inspect, "view", dump, "-o", page], check=True)
    written = time.monotonic() - started
    dump_size, page_size = os.path.getsize(dump), os.path.getsize(page)
    print(f"dump {dump_size} bytes, page {page_size} bytes ({page_size / dump_size:.2f} times; "
          f"bound {8 * dump_size + 300 * 1024}), written in {written:.2f} s")

    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1600,1200"):
        options.add_argument(argument)
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        views = []
        for _ in range(3):
            started = time.monotonic()
            browser.get("file://" + page)
            loaded = time.monotonic() - started
            views.append((browser.execute_script("return window.jobspeciViewer.firstViewMs;"),
                          loaded * 1000))
        for first_view, loaded in views:
            print(f"first view {first_view:.0f} ms after navigation began; get() {loaded:.0f} ms")
        # A hover of a tree line and of a byte, each as the mouse gives it (mouseover), timed
        # with the layout that follows it.
        times = browser.execute_script("""
            const panel = window.jobspeciViewer.panels[0];
            const timed = (target) => {
              const started = performance.now();
              target.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));
              document.body.offsetHeight;
              return performance.now() - started;
            };
            const result = {line: [], byte: [], far: []};
            const lines = panel.section.querySelectorAll('.tree .line');
            for (let i = 0; i < lines.length; ++i) result.line.push(timed(lines[i]));
            const bytes = panel.section.querySelectorAll('.hex .b');
            for (let i = 0; i < bytes.length; i += 7) result.byte.push(timed(bytes[i]));
            // Far into the dump: the hex scrolled to its middle, then its bytes hovered.
            const scroller = panel.section.querySelector('.hex .scroller');
            scroller.scrollTop = scroller.scrollHeight / 2;
            panel.hexLines.render();
            const far = panel.section.querySelectorAll('.hex .b');
            for (let i = 0; i < far.length; i += 7) result.far.push(timed(far[i]));
            return result;
        """)
        for name, values in times.items():
            print(f"hover of a {name}: median {statistics.median(values):.1f} ms, "
                  f"most {max(values):.1f} ms over {len(values)}")
    finally:
        browser.quit()


if __name__ == "__main__":
    main()
