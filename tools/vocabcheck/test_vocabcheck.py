#!/usr/bin/env python3
"""Self-test of vocabcheck: the shipped assets pass, and each kind of fault planted in a copy is caught.

    python3 -m unittest discover -s tools/vocabcheck
"""
import json
import os
import shutil
import tempfile
import unittest

import vocabcheck

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "localization")
SYSTEM_FONTS = {
    "DejaVuSans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "DejaVuSans-Bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "NotoSansArabic": "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
    "NotoSansDevanagari": "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
    "NotoSansCJKjp": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "NotoSansCJKkr": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "NotoSansCJKsc": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
}
CJK_INDEX = {"NotoSansCJKjp": 0, "NotoSansCJKkr": 1, "NotoSansCJKsc": 2}


def Load(d, name):
    with open(os.path.join(d, name), encoding="utf-8") as f:
        return json.load(f)


def Save(d, name, data):
    with open(os.path.join(d, name), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)


def Edit(code, eid, **changes):
    """A fault: change fields of one entry of one language."""
    def apply(d):
        v = Load(d, f"Vocabularies_{code}.json")
        for e in v["_vocabularyEntries"]:
            if e["ID"] == eid:
                e.update(changes)
        Save(d, f"Vocabularies_{code}.json", v)
    return apply


def EditAll(eid, **changes):
    def apply(d):
        for code in vocabcheck.TABLE_LANGUAGES + vocabcheck.EXTRA_LANGUAGES:
            Edit(code, eid, **changes)(d)
    return apply


def Drop(code, eid):
    def apply(d):
        v = Load(d, f"Vocabularies_{code}.json")
        v["_vocabularyEntries"] = [e for e in v["_vocabularyEntries"] if e["ID"] != eid]
        Save(d, f"Vocabularies_{code}.json", v)
    return apply


def DropAll(eid):
    def apply(d):
        for code in vocabcheck.TABLE_LANGUAGES + vocabcheck.EXTRA_LANGUAGES:
            Drop(code, eid)(d)
    return apply


def AddEntry(code, eid):
    def apply(d):
        v = Load(d, f"Vocabularies_{code}.json")
        v["_vocabularyEntries"].append({"ID": eid, "Type": 0, "Remark": "", "Language": code,
                                        "FontName": "", "Content": "x"})
        Save(d, f"Vocabularies_{code}.json", v)
    return apply


def EditFile(name, change):
    def apply(d):
        data = Load(d, name)
        change(data)
        Save(d, name, data)
    return apply


def Truncate(name):
    def apply(d):
        path = os.path.join(d, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text[: len(text) // 2])
    return apply


def CopyAs(name, new_name):
    return lambda d: shutil.copy(os.path.join(d, name), os.path.join(d, new_name))


def SwapFirstLanguages(config):
    s = config["_languageSettings"]
    s[0], s[1] = s[1], s[0]


# (what is broken, how, a piece of the error that must be reported)
FAULTS = [
    ("missing id", Drop("fr", "Labels/Play"), "missing ID Labels/Play"),
    ("extra id", AddEntry("vi", "Labels/Extra"), "Labels/Extra is not in the English"),
    ("duplicate id", AddEntry("ru", "Labels/Play"), "ID appears twice"),
    ("type differs", Edit("ru", "Labels/Play", Type=1), "differs from English 0"),
    ("unknown type", EditAll("Labels/Play", Type=2), "neither 0 (text) nor 1"),
    ("placeholder added", Edit("gm", "Screens/Lose/Message", Content="Knapp {0}!"), "placeholders [0] differ"),
    ("placeholder lost", Edit("es", "Screens/Lives/NextLifeIn", Content="Próxima vida"), "placeholders [] differ"),
    ("placeholder renumbered", Edit("tr", "Screens/Skins/AdsProgress", Content="{0}/{2} REKLAM"), "placeholders [0, 2]"),
    ("malformed placeholder", Edit("pt", "Screens/Lives/NextLifeIn", Content="Vida em {0"), "malformed placeholder"),
    ("stray brace", Edit("id", "Labels/Play", Content="MAIN}"), "stray '}'"),
    ("placeholder where code appends", EditAll("Common/LevelText", Content="LEVEL {0}"), "must hold no placeholder"),
    ("json does not parse", Truncate("Vocabularies_kr.json"), "does not parse"),
    ("vocabulary missing", lambda d: os.remove(os.path.join(d, "Vocabularies_ita.json")), "Vocabularies_ita.json: missing"),
    ("wrong _language", EditFile("Vocabularies_jp.json", lambda v: v.update(_language="ja")), "_language is 'ja'"),
    ("entry language", Edit("ar", "Labels/Play", Language="en"), "Language is 'en', expected 'ar'"),
    ("outer slash", EditAll("Labels/Play", ID="/Labels/Play"), "without outer slashes"),
    ("unknown field", Edit("fr", "Labels/Play", Colour="red"), "unknown fields: ['Colour']"),
    ("missing field", EditFile("Vocabularies_fr.json", lambda v: v["_vocabularyEntries"][0].pop("Remark")), "fields wrong or missing: ['Remark']"),
    ("empty content", Edit("cn", "Labels/Play", Content=" "), "Content is empty"),
    ("unknown entry font", Edit("en", "Labels/Play", FontName="Comic"), "FontName 'Comic'"),
    ("not NFC", Edit("vi", "Labels/Play", Content="CHO\u031bI"), "not in NFC form"),
    ("code path missing", DropAll("Hint/Level30"), "path used by code is missing: Hint/Level30"),
    ("mode name translated", Edit("fr", "Common/Mode2", Content="ÉVASION"), "mode names stay 'CAR ESCAPE'"),
    ("left in English", Edit("ar", "Screens/Lose/Message", Content="So close!"), "no letter of the language's script"),
    ("Latin in Hindi", Edit("in", "Labels/Play", Content="PLAY"), "no letter of the language's script"),
    ("stray vocabulary", CopyAs("Vocabularies_fr.json", "Vocabularies_xx.json"), "config does not list"),
    ("config order", EditFile("LocalizationConfig.json", SwapFirstLanguages), "must start with"),
    ("config font", EditFile("LocalizationConfig.json", lambda c: c["_languageSettings"][11].update(DefaultFontName="Arial")), "'Arial' is not in _allFonts"),
    ("cn dropped", EditFile("LocalizationConfig.json", lambda c: c["_languageSettings"].pop()), "language cn is missing"),
]


class VocabCheckTest(unittest.TestCase):
    def Copy(self):
        """A fresh copy of the shipped assets, removed after the test."""
        d = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, d)
        for name in os.listdir(ASSETS):
            if name.endswith(".json"):
                shutil.copy(os.path.join(ASSETS, name), d)
        return d

    @staticmethod
    def Errors(d, fonts=None):
        report, _ = vocabcheck.Check(d, 30, fonts)
        return report.errors

    def test_shipped_assets_pass(self):
        self.assertEqual(self.Errors(self.Copy()), [])

    def test_each_fault_is_reported(self):
        for name, fault, expected in FAULTS:
            with self.subTest(name):
                d = self.Copy()
                fault(d)
                errors = self.Errors(d)
                self.assertTrue(any(expected in e for e in errors), f"{expected!r} not in {errors}")

    def test_placeholders(self):
        cases = [("LEVEL", set()), ("{0}/{1} ADS", {0, 1}), ("{1} {0} {1}", {0, 1}), ("{0:D2}", {0}),
                 ("{{0}}", set()), ("{0,5}", {0})]
        for text, expected in cases:
            with self.subTest(text):
                self.assertEqual(vocabcheck.Placeholders(text), (expected, None))

    @unittest.skipUnless(shutil.which("fc-query") and all(map(os.path.exists, SYSTEM_FONTS.values())),
                         "fc-query or the system fonts are missing")
    def test_glyph_coverage(self):
        registry = {"fonts": {name: {"files": [path], "index": CJK_INDEX.get(name, 0)}
                              for name, path in SYSTEM_FONTS.items()}}
        d = self.Copy()
        fonts = os.path.join(d, "fonts.json")
        with open(fonts, "w", encoding="utf-8") as f:
            json.dump(registry, f)
        self.assertEqual(self.Errors(d, fonts), [])
        # Neither the Arabic nor the Devanagari font has Latin letters. Placeholders are replaced and "|"
        # becomes a line break, so their characters need no glyph.
        Edit("ar", "Screens/Lose/Message", Content="كدت تنجح؟ x {0}|")(d)
        Edit("in", "Labels/Play", Content="खेलें Go")(d)
        errors = self.Errors(d, fonts)
        self.assertTrue(any("NotoSansArabic has no glyph for 'x'" in e for e in errors), errors)
        self.assertTrue(any("NotoSansDevanagari has no glyph for 'G'" in e for e in errors), errors)
        self.assertFalse(any("'{'" in e or "'|'" in e for e in errors), errors)


if __name__ == "__main__":
    unittest.main()
