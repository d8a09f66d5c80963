"""The README's transcript of a Python session, run as the doctest it is: a change of the module
that the transcript does not show any more fails here."""

from __future__ import annotations

import doctest
import re

from samples import SOURCE_DIR

README = SOURCE_DIR / "README.md"


def transcripts() -> str:
    text = README.read_text(encoding="utf-8")
    section = text.split("\n## Python: the jobspeci module\n", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(r"\n```pycon\n(.*?)\n```\n", section, flags=re.DOTALL)
    assert blocks, "the README's section on the Python module has no ```pycon transcript"
    return "\n".join(blocks) + "\n"


def test_the_readme_transcript_is_what_the_module_does() -> None:
    test = doctest.DocTestParser().get_doctest(transcripts(), {}, "README.md", str(README), 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    runner.run(test)
    assert runner.summarize(verbose=False).failed == 0
