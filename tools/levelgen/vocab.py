#!/usr/bin/env python3
"""Adds the generated levels' texts to every vocabulary: the shared goal lines (Goal/Grab/<thing>,
Goal/Mode1..3) and the Mode0 win lines EndGame/Level31..275. Entries already there are rewritten in
place, so a rerun changes nothing; every other entry is left as it is.

    python3 tools/levelgen/vocab.py [--dir assets/localization]
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import mode0  # noqa: E402  (the win lines and which level gets which)

LANGS = ["en", "fr", "vi", "es", "gm", "in", "ita", "jp", "kr", "ru", "tr", "ar", "pt", "id", "cn"]
NB = "\u00a0"  # French puts a no-break space before ! and ?

# Goal/Grab/<thing>: one per target picture.
GRAB = {
    "apple": ["Grab the apple!", f"Attrape la pomme{NB}!", "Tóm lấy quả táo!", "¡Agarra la manzana!",
              "Schnapp dir den Apfel!", "सेब पकड़िए!", "Prendi la mela!", "リンゴをつかもう！", "사과를 잡아요!",
              "Хватай яблоко!", "Elmayı kap!", "أمسك التفاحة!", "Pegue a maçã!", "Ambil apelnya!", "抓住苹果！"],
    "ball": ["Grab the ball!", f"Attrape le ballon{NB}!", "Tóm lấy quả bóng!", "¡Agarra la pelota!",
             "Schnapp dir den Ball!", "गेंद पकड़िए!", "Prendi la palla!", "ボールをつかもう！", "공을 잡아요!",
             "Хватай мяч!", "Topu kap!", "أمسك الكرة!", "Pegue a bola!", "Ambil bolanya!", "抓住皮球！"],
    "banana": ["Grab the banana!", f"Attrape la banane{NB}!", "Tóm lấy quả chuối!", "¡Agarra la banana!",
               "Schnapp dir die Banane!", "केला पकड़िए!", "Prendi la banana!", "バナナをつかもう！", "바나나를 잡아요!",
               "Хватай банан!", "Muzu kap!", "أمسك الموزة!", "Pegue a banana!", "Ambil pisangnya!", "抓住香蕉！"],
    "bone": ["Grab the bone!", f"Attrape l'os{NB}!", "Tóm lấy khúc xương!", "¡Agarra el hueso!",
             "Schnapp dir den Knochen!", "हड्डी पकड़िए!", "Prendi l'osso!", "骨をつかもう！", "뼈다귀를 잡아요!",
             "Хватай косточку!", "Kemiği kap!", "أمسك العظمة!", "Pegue o osso!", "Ambil tulangnya!", "抓住骨头！"],
    "book": ["Grab the book!", f"Attrape le livre{NB}!", "Tóm lấy cuốn sách!", "¡Agarra el libro!",
             "Schnapp dir das Buch!", "किताब पकड़िए!", "Prendi il libro!", "本をつかもう！", "책을 잡아요!",
             "Хватай книгу!", "Kitabı kap!", "أمسك الكتاب!", "Pegue o livro!", "Ambil bukunya!", "抓住书本！"],
    "cake": ["Grab the cake!", f"Attrape le gâteau{NB}!", "Tóm lấy chiếc bánh kem!", "¡Agarra el pastel!",
             "Schnapp dir den Kuchen!", "केक पकड़िए!", "Prendi la torta!", "ケーキをつかもう！", "케이크를 잡아요!",
             "Хватай торт!", "Pastayı kap!", "أمسك الكعكة!", "Pegue o bolo!", "Ambil kuenya!", "抓住蛋糕！"],
    "coin": ["Grab the coin!", f"Attrape la pièce{NB}!", "Tóm lấy đồng xu!", "¡Agarra la moneda!",
             "Schnapp dir die Münze!", "सिक्का पकड़िए!", "Prendi la moneta!", "コインをつかもう！", "동전을 잡아요!",
             "Хватай монетку!", "Parayı kap!", "أمسك العملة!", "Pegue a moeda!", "Ambil koinnya!", "抓住硬币！"],
    "cup": ["Grab the cup!", f"Attrape la tasse{NB}!", "Tóm lấy chiếc cốc!", "¡Agarra la taza!",
            "Schnapp dir die Tasse!", "कप पकड़िए!", "Prendi la tazza!", "カップをつかもう！", "컵을 잡아요!",
            "Хватай кружку!", "Kupayı kap!", "أمسك الكوب!", "Pegue a caneca!", "Ambil cangkirnya!", "抓住杯子！"],
    "dot": ["Reach the dot!", f"Atteins le point{NB}!", "Chạm tới chấm tròn!", "¡Alcanza el punto!",
            "Erreiche den Punkt!", "बिंदु तक पहुँचिए!", "Raggiungi il punto!", "点に届こう！", "점에 닿아요!",
            "Дотянись до точки!", "Noktaya ulaş!", "صِل إلى النقطة!", "Alcance o ponto!", "Capai titiknya!", "碰到圆点！"],
    "fish": ["Catch the fish!", f"Attrape le poisson{NB}!", "Bắt lấy con cá!", "¡Atrapa el pez!",
             "Fang den Fisch!", "मछली पकड़िए!", "Acchiappa il pesce!", "魚をつかまえよう！", "물고기를 잡아요!",
             "Поймай рыбу!", "Balığı yakala!", "اصطد السمكة!", "Pegue o peixe!", "Tangkap ikannya!", "抓住小鱼！"],
    "gift": ["Grab the gift!", f"Attrape le cadeau{NB}!", "Tóm lấy hộp quà!", "¡Agarra el regalo!",
             "Schnapp dir das Geschenk!", "तोहफ़ा पकड़िए!", "Prendi il regalo!", "プレゼントをつかもう！", "선물을 잡아요!",
             "Хватай подарок!", "Hediyeyi kap!", "أمسك الهدية!", "Pegue o presente!", "Ambil kadonya!", "抓住礼物！"],
    "key": ["Grab the key!", f"Attrape la clé{NB}!", "Tóm lấy chiếc chìa khóa!", "¡Agarra la llave!",
            "Schnapp dir den Schlüssel!", "चाबी पकड़िए!", "Prendi la chiave!", "カギをつかもう！", "열쇠를 잡아요!",
            "Хватай ключ!", "Anahtarı kap!", "أمسك المفتاح!", "Pegue a chave!", "Ambil kuncinya!", "抓住钥匙！"],
    "phone": ["Answer the phone!", f"Réponds au téléphone{NB}!", "Nghe điện thoại đi!", "¡Contesta el teléfono!",
              "Geh ans Telefon!", "फ़ोन उठाइए!", "Rispondi al telefono!", "電話に出よう！", "전화를 받아요!",
              "Ответь на звонок!", "Telefonu aç!", "أجب على الهاتف!", "Atenda o telefone!", "Angkat teleponnya!", "接电话！"],
    "watermelon": ["Grab the watermelon!", f"Attrape la pastèque{NB}!", "Tóm lấy miếng dưa hấu!", "¡Agarra la sandía!",
                   "Schnapp dir die Melone!", "तरबूज़ पकड़िए!", "Prendi l'anguria!", "スイカをつかもう！", "수박을 잡아요!",
                   "Хватай арбуз!", "Karpuzu kap!", "أمسك البطيخة!", "Pegue a melancia!", "Ambil semangkanya!", "抓住西瓜！"],
}

MODES = {
    "Goal/Mode1": ["Slip past the snakes!", f"Faufile-toi entre les serpents{NB}!", "Lách qua bầy rắn!",
                   "¡Esquiva las serpientes!", "Schlüpf an den Schlangen vorbei!", "साँपों से बचकर निकलिए!",
                   "Sgattaiola tra i serpenti!", "ヘビをすり抜けよう！", "뱀 사이를 빠져나가요!", "Проскользни мимо змей!",
                   "Yılanların arasından sıyrıl!", "تسلّل بين الثعابين!", "Passe de fininho pelas cobras!",
                   "Menyelinap melewati ular!", "溜过蛇群！"],
    "Goal/Mode2": ["Cross the road!", f"Traverse la route{NB}!", "Băng qua đường!", "¡Cruza la calle!",
                   "Überquere die Straße!", "सड़क पार कीजिए!", "Attraversa la strada!", "道路をわたろう！", "길을 건너요!",
                   "Перейди дорогу!", "Yolu geç!", "اعبر الطريق!", "Atravesse a rua!", "Seberangi jalan!", "穿过马路！"],
    "Goal/Mode3": ["Wrap the pegs, reach the dot!", f"Enroule les piquets, atteins le point{NB}!",
                   "Quấn quanh cọc, chạm tới chấm!", "¡Rodea las clavijas y alcanza el punto!",
                   "Wickle dich um die Pflöcke, erreiche den Punkt!", "खूँटियों के चारों ओर लपेटिए, बिंदु तक पहुँचिए!",
                   "Avvolgi i pioli, raggiungi il punto!", "ペグに巻きつけて点に届こう！", "말뚝을 감아서 점에 닿아요!",
                   "Обогни колышки и достань до точки!", "Çivilere sar, noktaya ulaş!", "لُفّ حول الأوتاد وصِل إلى النقطة!",
                   "Contorne os pinos e alcance o ponto!", "Lilitkan ke pasak, capai titiknya!", "绕过木桩，碰到圆点！"],
}

# One row per line of mode0.WIN_LINES, in the same order.
WINS = [
    ["Nailed it!", f"Réussi{NB}!", "Chuẩn luôn!", "¡Lo clavaste!", "Perfekt gemacht!", "बिल्कुल सही!", "Centrato!",
     "決まった！", "완벽해요!", "Блестяще!", "Mükemmel!", "أحسنت!", "Mandou bem!", "Mantap!", "搞定！"],
    ["Smooth move!", f"Joli coup{NB}!", "Mượt quá!", "¡Qué buena jugada!", "Saubere Sache!", "क्या बढ़िया चाल!",
     "Mossa perfetta!", "スムーズ！", "부드러운 움직임!", "Ловко!", "Ne güzel hamle!", "حركة سلسة!",
     "Movimento perfeito!", "Gerakan mulus!", "漂亮的一招！"],
    ["Got it!", f"Attrapé{NB}!", "Tóm được rồi!", "¡Lo tienes!", "Erwischt!", "पकड़ लिया!", "Preso!", "ゲット！",
     "잡았다!", "Есть!", "Yakaladın!", "أمسكتها!", "Pegou!", "Dapat!", "抓到了！"],
    ["What a reach!", f"Quelle allonge{NB}!", "Với xa ghê!", "¡Qué alcance!", "Was für eine Reichweite!",
     "क्या लंबी पहुँच!", "Che allungo!", "よく届いた！", "대단한 팔 길이!", "Вот это размах!", "Ne uzanış ama!",
     "يا له من امتداد!", "Que alcance!", "Jangkauan yang hebat!", "好长的手臂！"],
    ["Easy peasy!", f"Fastoche{NB}!", "Dễ ợt!", "¡Pan comido!", "Kinderleicht!", "बाएँ हाथ का खेल!", "Facilissimo!",
     "楽勝！", "식은 죽 먹기!", "Проще простого!", "Çocuk oyuncağı!", "بكل سهولة!", "Moleza!", "Gampang banget!",
     "小菜一碟！"],
    ["Nice one!", f"Bien joué{NB}!", "Hay lắm!", "¡Muy bien!", "Gut gemacht!", "बहुत ख़ूब!", "Ottimo!", "ナイス！",
     "잘했어요!", "Отлично!", "Aferin!", "رائع!", "Boa!", "Bagus!", "干得好！"],
    ["Stretch-tacular!", f"Étirement de génie{NB}!", "Duỗi tay siêu đỉnh!", "¡Estiramiento genial!",
     "Streck-tastisch!", "शानदार खिंचाव!", "Allungamento fantastico!", "伸び伸び最高！", "쭉쭉 최고!",
     "Растяжка на ура!", "Muhteşem esneme!", "تمدد مذهل!", "Esticada incrível!", "Regangan luar biasa!", "伸展大师！"],
    ["Right on target!", f"Pile sur la cible{NB}!", "Trúng ngay mục tiêu!", "¡Justo en el blanco!",
     "Genau ins Ziel!", "ठीक निशाने पर!", "Dritto al bersaglio!", "ねらいどおり！", "정확히 명중!", "Точно в цель!",
     "Tam hedefte!", "في الهدف تمامًا!", "Direto no alvo!", "Tepat sasaran!", "正中目标！"],
    ["Sneaky and smart!", f"Malin et rusé{NB}!", "Khéo mà lanh!", "¡Astuto y listo!", "Schlau und gerissen!",
     "चालाक और होशियार!", "Furbo e sveglio!", "かしこい作戦！", "영리한 한 수!", "Хитро и умно!", "Kurnaz ve akıllı!",
     "ماكر وذكي!", "Esperto e sagaz!", "Cerdik dan pintar!", "机智又聪明！"],
    ["Too easy!", f"Trop facile{NB}!", "Dễ quá trời!", "¡Demasiado fácil!", "Viel zu leicht!", "बहुत आसान!",
     "Troppo facile!", "かんたんすぎ！", "너무 쉬워요!", "Слишком легко!", "Çok kolay!", "سهل للغاية!", "Fácil demais!",
     "Terlalu mudah!", "太简单了！"],
    ["You did it!", f"Tu l'as fait{NB}!", "Bạn làm được rồi!", "¡Lo lograste!", "Du hast es geschafft!",
     "आपने कर दिखाया!", "Ce l'hai fatta!", "やったね！", "해냈어요!", "У тебя получилось!", "Başardın!",
     "لقد فعلتها!", "Você conseguiu!", "Kamu berhasil!", "你做到了！"],
    ["Bullseye!", f"Dans le mille{NB}!", "Trúng hồng tâm!", "¡En el centro!", "Volltreffer!", "सीधा निशाना!",
     "Colpo perfetto!", "ど真ん中！", "한가운데 명중!", "В яблочко!", "On ikiden vurdun!", "إصابة مباشرة!", "Na mosca!",
     "Tepat di tengah!", "正中靶心！"],
]


def entries_for(lang):
    """[(id, remark, content)] of everything this script owns, in file order."""
    i = LANGS.index(lang)
    goals = [(f"Goal/Grab/{thing}", f"Goal line of a generated level whose target is the {thing}, shown above the "
              "play field. Short: one line.", texts[i]) for thing, texts in GRAB.items()]
    goals += [(gid, f"Goal line of every {gid[-5:]} level, shown above the play field. Short: one line.", texts[i])
              for gid, texts in MODES.items()]
    wins = [(f"EndGame/Level{n}", f"Win sentence of main-mode level {n} (win screen). Short and cheerful.",
             WINS[mode0.win_line(n)][i]) for n in range(mode0.FIRST, mode0.LAST + 1)]
    return goals, wins


def update(path, lang):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    entries = data["_vocabularyEntries"]
    goals, wins = entries_for(lang)

    def make(eid, remark, content):
        return {"ID": eid, "Type": 0, "Remark": remark, "Language": lang, "FontName": "", "Content": content}

    def put(new, after_prefix):
        ids = [e["ID"] for e in entries]
        for eid, remark, content in new:
            if eid in ids:
                entries[ids.index(eid)] = make(eid, remark, content)
        missing = [make(*x) for x in new if x[0] not in ids]
        if not missing:
            return
        # After the last entry of the section they belong to (or at the end).
        at = max((k for k, e in enumerate(entries) if e["ID"].startswith(after_prefix)), default=len(entries) - 1)
        entries[at + 1:at + 1] = missing

    put(wins, "EndGame/Level")
    put(goals, "Goal/")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(data, indent=2, ensure_ascii=False) + "\n")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--dir", default=os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets", "localization"))
    args = ap.parse_args(argv)
    for table in (GRAB, MODES):
        for key, texts in table.items():
            assert len(texts) == len(LANGS), key
    for row in WINS:
        assert len(row) == len(LANGS), row[0]
    assert len(WINS) == len(mode0.WIN_LINES) and all(r[0] == w for r, w in zip(WINS, mode0.WIN_LINES))
    for lang in LANGS:
        update(os.path.join(args.dir, f"Vocabularies_{lang}.json"), lang)
    return 0


if __name__ == "__main__":
    sys.exit(main())
