#!/usr/bin/env python3
"""Checks the localization assets: LocalizationConfig.json and one Vocabularies_<code>.json per language.

Every vocabulary must parse, hold exactly the identifiers of the English one with the same entry types
and the same placeholders, and carry the paths the code looks up. With --fonts it also checks that the
font drawing each entry has a glyph for every character (through fc-query).

    python3 tools/vocabcheck/vocabcheck.py [--dir assets/localization] [--levels 30] [--fonts FONTS_JSON]

Exit status 0 when there is no error; warnings do not fail the check.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import unicodedata

# The language dialog's table, in its order; the first is the fallback. "cn" is reached only by start-up.
TABLE_LANGUAGES = ["en", "fr", "vi", "es", "gm", "in", "ita", "jp", "kr", "ru", "tr", "ar", "pt", "id"]
EXTRA_LANGUAGES = ["cn"]

# Paths the code looks up by name (level texts, mode names and reminders are added in RequiredIds).
CODE_PATHS = [
    "Common/LevelText", "Common/MessageText", "Common/AvailableNextUpdateText", "Common/RandomLevel",
    "Home/NewLevelEveryWeek", "Common/UnlockEmojiMode", "FinishMode/KeepPlayingText", "Common/Page",
    "Common/YouReceived", "Common/CongratulationText", "Rate/ThankForReviewText", "Settings/VersionText",
    "FeedbackPanel/FeedbackSuccess", "Common/WatchAds", "Shop/NotEnoughMoney", "Common/FreeSpinIn",
    "Common/FreeHeroText", "Common/DayText", "Daily/Day",
]
MODE_NAMES = ["ZAVUZ ARAD", "SNAKE SNAKE", "CAR ESCAPE", "DOT CONNECT"]
REMINDER_COUNT = 8  # one text per reminder delay

# Texts the code completes itself: it appends " " + a value, or formats the whole line, so a placeholder
# in the content would be printed literally or break the formatting.
NO_PLACEHOLDER_IDS = set(CODE_PATHS)

ENTRY_FIELDS = {"ID": str, "Type": int, "Remark": str, "Language": str, "FontName": str, "Content": str}

# Languages whose text must be in their own script. A default-font entry with no letter of it is an
# untranslated line; the few Latin words idiomatic in CJK interfaces are allowed by name.
SCRIPTS = {
    "ar": [(0x0600, 0x06FF), (0x0750, 0x077F), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF)],
    "in": [(0x0900, 0x097F)],
    "ru": [(0x0400, 0x04FF)],
    "jp": [(0x3040, 0x30FF), (0x4E00, 0x9FFF)],
    "kr": [(0xAC00, 0xD7AF), (0x1100, 0x11FF), (0x3130, 0x318F)],
    "cn": [(0x4E00, 0x9FFF)],
}
LATIN_ALLOWED_IN_CJK = {"OK", "DAY", "Day"}

PLACEHOLDER = re.compile(r"\{(\d+)(?:,\s*-?\d+)?(?::[^{}]*)?\}")


def Placeholders(content):
    """Indices used by composite formatting ("{0}", "{1:D2}", "{{" is a literal brace), or an error text."""
    found, i = set(), 0
    while i < len(content):
        c = content[i]
        if content.startswith("{{", i) or content.startswith("}}", i):
            i += 2
            continue
        if c == "{":
            m = PLACEHOLDER.match(content, i)
            if not m:
                return None, f"malformed placeholder at {content[i:i + 12]!r}"
            found.add(int(m.group(1)))
            i = m.end()
            continue
        if c == "}":
            return None, "stray '}'"
        i += 1
    return found, None


def VisibleCharacters(content):
    """Characters the label draws: placeholders are replaced and "|" becomes a line break."""
    text = PLACEHOLDER.sub("", content).replace("{{", "{").replace("}}", "}")
    return {ch for ch in text.replace("|", "") if ch not in "\n\r\t" and unicodedata.category(ch) != "Cf"}


def InScript(ch, ranges):
    return any(lo <= ord(ch) <= hi for lo, hi in ranges)


class Report:
    def __init__(self):
        self.errors, self.warnings = [], []

    def Error(self, where, text):
        self.errors.append(f"error: {where}: {text}")

    def Warn(self, where, text):
        self.warnings.append(f"warning: {where}: {text}")


def LoadJson(path, report):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        report.Error(path, "missing")
    except (json.JSONDecodeError, UnicodeDecodeError) as e:
        report.Error(path, f"does not parse: {e}")
    return None


def CheckConfig(directory, report):
    path = os.path.join(directory, "LocalizationConfig.json")
    config = LoadJson(path, report)
    if not isinstance(config, dict):
        if config is not None:
            report.Error(path, "top level is not an object")
        return [], set(), {}
    settings = config.get("_languageSettings")
    fonts = config.get("_allFonts")
    if not isinstance(settings, list) or not settings:
        report.Error(path, "_languageSettings is missing or empty")
        settings = []
    if not isinstance(fonts, list) or not all(isinstance(f, str) and f for f in fonts):
        report.Error(path, "_allFonts must be a list of font names")
        fonts = []
    if len(set(fonts)) != len(fonts):
        report.Error(path, "_allFonts names a font twice")
    for key in ("_customSpriteManager", "_customFontManager", "_customVocabularyManager"):
        if not isinstance(config.get(key), str):
            report.Error(path, f"{key} must be a string")
    codes, defaults = [], {}
    for i, info in enumerate(settings):
        where = f"{path}: _languageSettings[{i}]"
        if not isinstance(info, dict) or not isinstance(info.get("Language"), str) or not info["Language"]:
            report.Error(where, "needs a Language code")
            continue
        code = info["Language"]
        if code in codes:
            report.Error(where, f"language {code} listed twice")
        codes.append(code)
        if not isinstance(info.get("DisplayName"), str) or not info["DisplayName"]:
            report.Error(where, "needs a DisplayName")
        font = info.get("DefaultFontName")
        if font not in fonts:
            report.Error(where, f"DefaultFontName {font!r} is not in _allFonts")
        defaults[code] = font
    if codes[:len(TABLE_LANGUAGES)] != TABLE_LANGUAGES:
        report.Error(path, f"languages must start with {TABLE_LANGUAGES} in that order, found {codes}")
    for code in EXTRA_LANGUAGES:
        if code not in codes:
            report.Error(path, f"language {code} is missing")
    return codes, set(fonts), defaults


def ReadVocabulary(directory, code, fonts, report):
    """Entries of one language by identifier, or None when the file is unusable."""
    path = os.path.join(directory, f"Vocabularies_{code}.json")
    data = LoadJson(path, report)
    if data is None:
        return None
    if not isinstance(data, dict) or not isinstance(data.get("_vocabularyEntries"), list):
        report.Error(path, "needs an object with a _vocabularyEntries list")
        return None
    if data.get("_language") != code:
        report.Error(path, f"_language is {data.get('_language')!r}, expected {code!r}")
    entries = {}
    for i, e in enumerate(data["_vocabularyEntries"]):
        where = f"{path}: entry {i}"
        if not isinstance(e, dict):
            report.Error(where, "is not an object")
            continue
        if isinstance(e.get("ID"), str):
            where = f"{path}: {e['ID']}"
        bad = [k for k, t in ENTRY_FIELDS.items() if type(e.get(k)) is not t]
        extra = sorted(set(e) - set(ENTRY_FIELDS))
        if bad or extra:
            report.Error(where, f"fields wrong or missing: {bad}" + (f", unknown fields: {extra}" if extra else ""))
            continue
        eid = e["ID"]
        if not eid or eid != eid.strip("/") or eid != eid.strip():
            report.Error(where, "ID must be non-empty, without outer slashes or spaces")
        if eid in entries:
            report.Error(where, "ID appears twice")
        if e["Language"] != code:
            report.Error(where, f"Language is {e['Language']!r}, expected {code!r}")
        if e["Type"] not in (0, 1):
            report.Error(where, f"Type {e['Type']} is neither 0 (text) nor 1 (image)")
        if e["FontName"] and e["FontName"] not in fonts:
            report.Error(where, f"FontName {e['FontName']!r} is not in _allFonts")
        if not e["Content"].strip():
            report.Error(where, "Content is empty")
        if e["Content"] != unicodedata.normalize("NFC", e["Content"]):
            report.Error(where, "Content is not in NFC form (fonts map precomposed letters)")
        entries[eid] = e
    return entries


def RequiredIds(levels):
    ids = list(CODE_PATHS)
    ids += [f"Common/Mode{i}" for i in range(len(MODE_NAMES))]
    ids += [f"Common/Noti{i}" for i in range(REMINDER_COUNT)]
    ids += [f"Hint/Level{n}" for n in range(1, levels + 1)]
    ids += [f"EndGame/Level{n}" for n in range(1, levels + 1)]
    return ids


def CompareWithEnglish(code, entries, english, report):
    where = f"Vocabularies_{code}.json"
    for eid in sorted(set(english) - set(entries)):
        report.Error(where, f"missing ID {eid}")
    for eid in sorted(set(entries) - set(english)):
        report.Error(where, f"ID {eid} is not in the English vocabulary")
    same = []
    for eid in sorted(set(entries) & set(english)):
        e, en = entries[eid], english[eid]
        if e["Type"] != en["Type"]:
            report.Error(f"{where}: {eid}", f"Type {e['Type']} differs from English {en['Type']}")
        mine, err = Placeholders(e["Content"])
        theirs, _ = Placeholders(en["Content"])
        if err:
            report.Error(f"{where}: {eid}", err)
        elif theirs is not None and mine != theirs:
            report.Error(f"{where}: {eid}", f"placeholders {sorted(mine)} differ from English {sorted(theirs)}")
        if code != "en" and e["Type"] == 0 and not e["FontName"] and e["Content"] == en["Content"]:
            same.append(eid)
    if same:
        report.Warn(where, f"{len(same)} text(s) identical to English: {', '.join(same)}")


def CheckEnglish(english, levels, report):
    where = "Vocabularies_en.json"
    for eid in RequiredIds(levels):
        if eid not in english:
            report.Error(where, f"path used by code is missing: {eid}")
    for eid in NO_PLACEHOLDER_IDS & set(english):
        found, _ = Placeholders(english[eid]["Content"])
        if found:
            report.Error(f"{where}: {eid}", "the code appends or formats this text itself; it must hold no placeholder")
    for eid, e in english.items():
        found, err = Placeholders(e["Content"])
        if err:
            report.Error(f"{where}: {eid}", err)
        elif found and found != set(range(len(found))):
            report.Error(f"{where}: {eid}", f"placeholders {sorted(found)} skip an index")


def CheckLanguageRules(code, entries, report):
    where = f"Vocabularies_{code}.json"
    for i, name in enumerate(MODE_NAMES):
        e = entries.get(f"Common/Mode{i}")
        if e and e["Content"] != name:
            report.Error(f"{where}: Common/Mode{i}", f"mode names stay {name!r} in every language")
    ranges = SCRIPTS.get(code)
    if not ranges:
        return
    for eid, e in entries.items():
        if e["Type"] != 0 or e["FontName"]:
            continue
        letters = [ch for ch in VisibleCharacters(e["Content"]) if unicodedata.category(ch).startswith("L")]
        if not letters or any(InScript(ch, ranges) for ch in letters):
            continue
        if code in ("jp", "kr", "cn") and e["Content"] in LATIN_ALLOWED_IN_CJK:
            continue
        report.Error(f"{where}: {eid}", f"no letter of the language's script in {e['Content']!r}")


def FontCharsets(fonts_json, report):
    """Font name -> set of code points, read with fc-query from the renderer's font registry."""
    registry = LoadJson(fonts_json, report)
    if not isinstance(registry, dict):
        return {}
    base = os.path.dirname(os.path.abspath(fonts_json))
    charsets = {}
    for name, face in registry.get("fonts", {}).items():
        files = [f if os.path.isabs(f) else os.path.join(base, f) for f in face.get("files", [])]
        path = next((f for f in files if os.path.exists(f)), None)
        if not path:
            continue
        try:
            out = subprocess.run(["fc-query", "--index", str(face.get("index", 0)), "--format", "%{charset}", path],
                                 capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError) as e:
            report.Error(fonts_json, f"fc-query failed on {path}: {e}")
            continue
        points = set()
        for span in out.split():
            lo, _, hi = span.partition("-")
            points.update(range(int(lo, 16), int(hi or lo, 16) + 1))
        charsets[name] = points
    return charsets


def CheckGlyphs(code, entries, default_font, charsets, report):
    where = f"Vocabularies_{code}.json"
    missing = {}
    for eid, e in entries.items():
        if e["Type"] != 0:
            continue
        font = e["FontName"] or default_font
        if font not in charsets:
            report.Error(f"{where}: {eid}", f"font {font!r} has no readable file in the font registry")
            continue
        for ch in VisibleCharacters(e["Content"]):
            if ord(ch) not in charsets[font]:
                missing.setdefault((font, ch), []).append(eid)
    for (font, ch), ids in sorted(missing.items()):
        report.Error(where, f"{font} has no glyph for {ch!r} (U+{ord(ch):04X}), used by {', '.join(sorted(ids)[:5])}")


def Check(directory, levels, fonts_json=None):
    report = Report()
    codes, fonts, defaults = CheckConfig(directory, report)
    vocabularies = {}
    for code in codes:
        entries = ReadVocabulary(directory, code, fonts, report)
        if entries is not None:
            vocabularies[code] = entries
    for name in sorted(os.listdir(directory)) if os.path.isdir(directory) else []:
        m = re.fullmatch(r"Vocabularies_(.+)\.json", name)
        if m and m.group(1) not in codes:
            report.Error(name, "vocabulary of a language the config does not list")
    english = vocabularies.get("en")
    if english is None:
        report.Error(directory, "no usable English vocabulary to compare with")
    else:
        CheckEnglish(english, levels, report)
        for code, entries in vocabularies.items():
            CompareWithEnglish(code, entries, english, report)
    for code, entries in vocabularies.items():
        CheckLanguageRules(code, entries, report)
    if fonts_json:
        charsets = FontCharsets(fonts_json, report)
        for code, entries in vocabularies.items():
            CheckGlyphs(code, entries, defaults.get(code), charsets, report)
    return report, vocabularies


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default=os.path.join(root, "assets", "localization"), help="folder of the assets")
    parser.add_argument("--levels", type=int, default=30, help="main-mode levels that need a hint and a win text")
    parser.add_argument("--fonts", help="the renderer's font registry (assets/fonts/fonts.json) for the glyph check")
    args = parser.parse_args(argv)
    report, vocabularies = Check(args.dir, args.levels, args.fonts)
    for line in report.errors + report.warnings:
        print(line)
    english = vocabularies.get("en", {})
    print(f"vocabcheck: {len(vocabularies)} vocabularies, {len(english)} IDs each in English, "
          f"glyphs {'checked' if args.fonts else 'not checked'}: "
          f"{len(report.errors)} error(s), {len(report.warnings)} warning(s)")
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
