/*
 * Pins down the tables that KeyboardLayouts builds for each screen: the 45-cell main keyboard, the
 * letter group pages, the numeric keyboard, the body scheme captions and pictures, the three
 * 65-cell keyboards and the game letter grid. Tests fetch a table through table() or a direct
 * call, pick cells by index and compare them with values built by key(), smile() and the named
 * frame keys. byIdAfterRenumbering copies how ids are handed out on screen, so several tests check
 * both the raw cell index and the id that would be selected. Language codes outside 0 to 5 are
 * checked for their fallback tables.
 */
#include "engine/layouts/KeyboardLayouts.h"

#include <QSet>
#include <QtTest>

#include <climits>

// Readable failure messages for cells.
char* toString(const KeyboardButtonInfo& button)
{
    // The strings are filled in one arg() call and the int in a second, because the multi-argument
    // arg() takes only strings. The int then fills %3, the lowest marker left. For example, Space
    // prints as {" ", "qrc:/PICTURES/space.svg", 0}.
    return QTest::toString(QStringLiteral("{\"%1\", \"%2\", %3}")
                               .arg(button.text, button.picture)
                               .arg(button.state));
}

namespace {

// These numbers are the ints passed to KeyboardLayouts. Many data rows pass the same codes as bare
// ints, for example 3 for Kazakh.
enum Language { Russian = 0, English = 1, Turkish = 2, Kazakh = 3, German = 4, French = 5 };

// Chooses which KeyboardLayouts method table() calls. Data rows store it as int and cast it back
// with Table(which).
enum Table { Main, Group, Numeric, Captions, Pictures, Three1, Three2, Three3 };

using Buttons = QList<KeyboardButtonInfo>;

// Builds a fresh KeyboardLayouts on each call and forwards to one method. page is used only for
// Group; every other table ignores it, which is why the size test can sweep pages over all tables.
// The final return is reached only for a value outside the enum and gives an empty list.
Buttons table(Table which, int language, int page = 0)
{
    const KeyboardLayouts layouts;
    switch (which) {
    case Main: return layouts.mainKeyboard(language);
    case Group: return layouts.letterGroupPage(language, page);
    case Numeric: return layouts.numericKeyboard(language);
    case Captions: return layouts.bodySchemeCaptions(language);
    case Pictures: return layouts.bodySchemePictures(language);
    case Three1: return layouts.threeKeyboardPage1(language);
    case Three2: return layouts.threeKeyboardPage2(language);
    case Three3: return layouts.threeKeyboardPage3(language);
    }
    return {};
}

// Frame keys shared by several tables. Space is the only one with both text and a picture, and the
// next three have a picture only. Off is what every disabled cell must look like: no text, no
// picture, state 2.
const KeyboardButtonInfo Space(QStringLiteral(" "), QStringLiteral("qrc:/PICTURES/space.svg"), 0);
const KeyboardButtonInfo Backspace(QString(), QStringLiteral("qrc:/PICTURES/backspace.svg"), 0);
const KeyboardButtonInfo Enter(QString(), QStringLiteral("qrc:/PICTURES/enter.svg"), 0);
const KeyboardButtonInfo Arrow(QString(), QStringLiteral("qrc:/PICTURES/arrow_horizontal_right.svg"), 0);
const KeyboardButtonInfo Off(QString(), QString(), 2);

// Qt 5 has no QString from char16_t texts; the expected texts spell their code points out.
QString U(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// A plain typed key with text only and state 0. The 123 switch and the K1, K2 and K3 keys are
// expected in this form too.
KeyboardButtonInfo key(const QString& text)
{
    return KeyboardButtonInfo(text, QString(), 0);
}

// A picture-only key: smile(3) gives qrc:/PICTURES/smile_3.svg.
KeyboardButtonInfo smile(int n)
{
    return KeyboardButtonInfo(QString(), QStringLiteral("qrc:/PICTURES/smile_%1.svg").arg(n), 0);
}

// What the QML view does after filling a page: every state 0 or 1 cell takes the next id,
// disabled cells take none. Returns the selectable cells, indexed by their id.
Buttons byIdAfterRenumbering(const Buttons& cells)
{
    // Keeps the order of the cells and drops only state 2. Example: numeric row 0 is Off, 1, 2, 3,
    // +, smile 1, smile 2, Off, Off, so ids 0 to 5 go to the six middle cells and row 1 starts at
    // id 6.
    Buttons selectable;
    for (const KeyboardButtonInfo& cell : cells) {
        if (cell.state == 0 || cell.state == 1)
            selectable.append(cell);
    }
    return selectable;
}

// The typed keys of a table: captions of state-0 cells, with the space key as " ".
QSet<QString> keyTexts(const Buttons& cells)
{
    // No state is checked. Picture-only keys such as backspace or smiles drop out because their
    // text is empty, and Off cells drop out for the same reason. Duplicate texts collapse, which
    // is why sectorKeysAreMainKeys also checks the set size.
    QSet<QString> texts;
    for (const KeyboardButtonInfo& cell : cells) {
        if (!cell.text.isEmpty())
            texts.insert(cell.text);
    }
    return texts;
}

// The phrase cells at the start of each 9-wide row (0, 9, 18, 27, 36), then 123, backspace, enter
// and arrow at 41 to 44. The space key is not among them. Removing these 9 cells leaves 45 - 9 =
// 36 typed keys.
const int MainFrameCells[] = {0, 9, 18, 27, 36, 41, 42, 43, 44};

} // namespace

// Lets Table be stored in a QVariant, although the data rows here pass it as an int.
Q_DECLARE_METATYPE(Table)

class TestKeyboardLayouts : public QObject
{
    Q_OBJECT

private slots:
    void gameLetterGridPerLanguage_data();
    void gameLetterGridPerLanguage();
    // One row per table with its fixed cell count. The test body checks that count for every
    // language and page it tries.
    void everyTableHasItsSizeAndOnlyTwoStates_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("size");
        const struct { Table which; int size; const char* name; } tables[] = {
            {Main, 45, "main"}, {Group, 8, "group"}, {Numeric, 45, "numeric"},
            {Captions, 13, "captions"}, {Pictures, 17, "pictures"},
            {Three1, 65, "K1"}, {Three2, 65, "K2"}, {Three3, 65, "K3"},
        };
        for (const auto& t : tables)
            QTest::newRow(t.name) << int(t.which) << t.size;
    }

    void everyTableHasItsSizeAndOnlyTwoStates()
    {
        QFETCH(int, which);
        QFETCH(int, size);
        // Codes 0 to 5, the codes just outside that range and the int limits, crossed with pages
        // -1 to 7 around the overview 0 and pages 1 to 6. Every pair must give the full size, so
        // no input shortens or empties a table.
        for (int language : {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 6, INT_MAX}) {
            for (int page = -1; page <= 7; ++page) {
                const Buttons cells = table(Table(which), language, page);
                QCOMPARE(cells.size(), size);
                for (const KeyboardButtonInfo& cell : cells) {
                    // The built tables use only states 0 and 2. State 1 never appears here,
                    // although byIdAfterRenumbering would give such a cell an id.
                    QVERIFY(cell.state == 0 || cell.state == 2);
                    if (cell.state == 2)
                        QCOMPARE(cell, Off);
                    else
                        QVERIFY(!cell.text.isEmpty() || !cell.picture.isEmpty());
                    // Every picture is a resource URL under the same PICTURES folder.
                    QVERIFY(cell.picture.isEmpty() || cell.picture.startsWith(QLatin1String("qrc:/PICTURES/")));
                }
            }
        }
    }

    void mainKeyboardFallsBackToEnglish_data()
    {
        QTest::addColumn<int>("language");
        // English itself, then codes that no table names: 6, 100, a negative and both int limits.
        for (int language : {1, 6, -1, 100, INT_MIN, INT_MAX})
            QTest::addRow("%d", language) << language;
    }

    void mainKeyboardFallsBackToEnglish()
    {
        QFETCH(int, language);
        const Buttons cells = KeyboardLayouts().mainKeyboard(language);
        // Row 0 of the English table is the first phrase cell followed by the letters A to H in
        // cells 1 to 8.
        const QStringList row0{"HELLO!", "A", "B", "C", "D", "E", "F", "G", "H"};
        for (int i = 0; i < row0.size(); ++i)
            QCOMPARE(cells.at(i), key(row0.at(i)));
        // The whole table must equal English, not just the first row.
        QCOMPARE(cells, KeyboardLayouts().mainKeyboard(English));
    }

    void mainKeyboardFrame_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<int>("spaceCell");
        // spaceCell moves with the length of each alphabet: 37 for Russian and English, 38 for
        // Turkish, Kazakh and German, 39 for French.
        QTest::newRow("Russian") << int(Russian)
            << QStringList{U(u"\u041F\u0420\u0418\u0412\u0415\u0422!"), U(u"\u041A\u0410\u041A \u0414\u0415\u041B\u0410?"),
                           U(u"\u041E\u0422\u041B\u0418\u0427\u041D\u041E"),
                           U(u"\u0414\u041E\u0411\u0410\u0412\u0418\u0422\u042C\n\u0412 \u0417\u0410\u041C\u0415\u0422\u041A\u0418"),
                           U(u"\u041F\u041E\u0421\u041C\u041E\u0422\u0420\u0415\u0422\u042C \u0412\u0421\u0415\n\u0421\u041E\u041E\u0411\u0429\u0415\u041D\u0418\u042F")}
            << 37;
        QTest::newRow("English") << int(English)
            << QStringList{"HELLO!", "HOW ARE YOU?", "FINE", "ADD TO MEMO", "TO THE MESSAGES"} << 37;
        QTest::newRow("Turkish") << int(Turkish)
            << QStringList{"MERHABA!", "NASILSIN??", U(u"\u0130NCE"), "MEMO'YA EKLE", "MESAJLARA"} << 38;
        QTest::newRow("Kazakh") << int(Kazakh)
            << QStringList{U(u"\u0421\u04D8\u041B\u0415\u041C\u0415\u0422\u0421\u0406\u0417 \u0411\u0415!"),
                           U(u"\u049A\u0410\u041B\u0410\u0419\u0421\u042B\u0417?"),
                           U(u"\u0411\u04D8\u0420\u0406 \u0416\u0410\u049A\u0421\u042B"),
                           U(u"\u0416\u0410\u0417\u0411\u0410\u041B\u0410\u0420\u0492\u0410 \u049A\u041E\u0421\u0423"),
                           U(u"\u0425\u0410\u0411\u0410\u0420\u041B\u0410\u041C\u0410\u041B\u0410\u0420\u0492\u0410")}
            << 38;
        QTest::newRow("German") << int(German)
            << QStringList{"HALLO!", "WIE GEHT ES IHNEN?", "AUSGEZEICHNET", U(u"HINZUF\u00DCGEN MEMO"), "IN DER GESCHICHTE"}
            << 38;
        QTest::newRow("French") << int(French)
            << QStringList{"BONJOUR!", U(u"COMMENT \u00C7A VA?"), "EXCELLENT", "AJOUTER\nEN NOTES", "VOIR TOUT\nMESSAGES"}
            << 39;
    }

    void mainKeyboardFrame()
    {
        QFETCH(int, language);
        QFETCH(QStringList, phrases);
        QFETCH(int, spaceCell);
        const Buttons cells = KeyboardLayouts().mainKeyboard(language);
        // Phrase row r is cell 9r, so the five phrases sit at 0, 9, 18, 27 and 36.
        for (int row = 0; row < 5; ++row)
            QCOMPARE(cells.at(row * 9), key(phrases.at(row)));
        QCOMPARE(cells.at(41), key(QStringLiteral("123")));
        QCOMPARE(cells.at(42), Backspace);
        QCOMPARE(cells.at(43), Enter);
        QCOMPARE(cells.at(44), Arrow);
        QCOMPARE(cells.at(spaceCell), Space);
        // count() uses ==, so this also rules out a second cell with the same text and picture as
        // the space key.
        QCOMPARE(cells.count(Space), 1);
        // No disabled cell, so every id on the screen is the cell number.
        QCOMPARE(byIdAfterRenumbering(cells), cells);
    }

    void mainKeyboardPunctuation_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // present must be typed keys of that language and absent must not be. English has every
        // mark listed, and the others each leave some out.
        QTest::newRow("Russian") << int(Russian) << QStringList{",", ".", "?"}
                                 << QStringList{"!", "-", ":", "*", "(", ")"};
        QTest::newRow("English") << int(English) << QStringList{"(", ")", "*", "?", "!", ".", ",", "-", ":"}
                                 << QStringList{};
        QTest::newRow("German") << int(German) << QStringList{"?", ".", ",", "-", ":"} << QStringList{"!", "*"};
        QTest::newRow("French") << int(French) << QStringList{"?", ".", ",", "-"} << QStringList{"!", ":"};
        QTest::newRow("Kazakh") << int(Kazakh) << QStringList{"?", "!", ".", ",", "(", ")", "-", "*"}
                                << QStringList{":"};
    }

    void mainKeyboardPunctuation()
    {
        QFETCH(int, language);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // Only cells with text are in the set, so a picture key can never match a punctuation
        // string.
        const QSet<QString> texts = keyTexts(KeyboardLayouts().mainKeyboard(language));
        for (const QString& text : present)
            QVERIFY2(texts.contains(text), qPrintable(text));
        for (const QString& text : absent)
            QVERIFY2(!texts.contains(text), qPrintable(text));
    }

    // Lookalike letters are typed as they stand; a Cyrillic С instead of a Latin C would be
    // a different word to the reader of the message.
    void singledOutCodePoints_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notText");
        const QString none;
        // cell is an index into the chosen table, and page matters only for Group rows. notText is
        // the lookalike that must not appear. The empty none makes that check pass for any cell
        // with text.
        QTest::newRow("kk main C latin") << int(Main) << 3 << 0 << 3 << QStringLiteral("C") << QStringLiteral(u"\u0421");
        QTest::newRow("kk main O(F)") << int(Main) << 3 << 0 << 1 << QStringLiteral(u"\u04E8(\u0424)") << none;
        QTest::newRow("kk main Q(V)") << int(Main) << 3 << 0 << 4 << QStringLiteral(u"\u049A(\u0412)") << none;
        QTest::newRow("kk main Y latin") << int(Main) << 3 << 0 << 14 << QStringLiteral(u"Y(\u042C)") << QStringLiteral(u"\u04AE(\u042C)");
        QTest::newRow("kk main Gh(Shch)") << int(Main) << 3 << 0 << 16 << QStringLiteral(u"\u0492(\u0429)") << none;
        QTest::newRow("kk main Ng single") << int(Main) << 3 << 0 << 25 << QStringLiteral(u"\u04A2") << QStringLiteral(u"\u04A2(\u0426)");
        QTest::newRow("kk main I latin") << int(Main) << 3 << 0 << 26 << QStringLiteral(u"I(\u0427)") << QStringLiteral(u"\u0406(\u0427)");
        QTest::newRow("de main sharp s") << int(Main) << 4 << 0 << 24 << QStringLiteral(u"\u1E9E") << QStringLiteral(u"\u00DF");
        QTest::newRow("tr main dotted I") << int(Main) << 2 << 0 << 13 << QStringLiteral(u"\u0130") << QStringLiteral("I");
        QTest::newRow("tr main plain I") << int(Main) << 2 << 0 << 12 << QStringLiteral("I") << QStringLiteral(u"\u0130");
        QTest::newRow("tr main phrase 3") << int(Main) << 2 << 0 << 18 << QStringLiteral(u"\u0130NCE") << QStringLiteral("INCE");
        QTest::newRow("kk page1 C latin") << int(Group) << 3 << 1 << 3 << QStringLiteral("C") << QStringLiteral(u"\u0421");
        QTest::newRow("kk page3 Y latin") << int(Group) << 3 << 3 << 1 << QStringLiteral(u"Y(\u042C)") << none;
        QTest::newRow("kk page4 Ng(Ts)") << int(Group) << 3 << 4 << 5 << QStringLiteral(u"\u04A2(\u0426)") << QStringLiteral(u"\u04A2");
        QTest::newRow("kk page4 I latin") << int(Group) << 3 << 4 << 6 << QStringLiteral(u"I(\u0427)") << none;
        QTest::newRow("kk overview 1") << int(Group) << 3 << 0 << 1 << QStringLiteral(u"\u04E8 \u0418 C \u049A \u0423 \u0410") << none;
        QTest::newRow("kk overview 3") << int(Group) << 3 << 0 << 3 << QStringLiteral(u"Y \u0422 \u0492 \u0417 \u0419 \u041A") << none;
        QTest::newRow("kk overview 4") << int(Group) << 3 << 0 << 4 << QStringLiteral(u"\u042B \u0415 \u0413 \u041C \u04A2 I") << none;
        QTest::newRow("de page4 sharp s") << int(Group) << 4 << 4 << 4 << QStringLiteral(u"\u1E9E") << none;
        QTest::newRow("tr page2 dotted I") << int(Group) << 2 << 2 << 6 << QStringLiteral(u"\u0130") << none;
        QTest::newRow("ru overview 6") << int(Group) << 0 << 0 << 6 << QStringLiteral(u"\u042E \u042F _ , . ?") << none;
        QTest::newRow("kk throat Y latin") << int(Captions) << 3 << 0 << 1 << QStringLiteral(u"\u0416Y\u041B\u0414\u042B\u0420\u0423") << none;
        // 13 * 4 + c is row 4, column c of a 13-wide three-keyboard table; here it is the K2
        // switch in the bottom row of K1.
        QTest::newRow("K1 to K2 latin") << int(Three1) << 0 << 0 << 13 * 4 + 2 << QStringLiteral("K2") << QStringLiteral(u"\u041A2");
        QTest::newRow("K1 to K3 latin") << int(Three1) << 0 << 0 << 13 * 4 + 3 << QStringLiteral("K3") << none;
        QTest::newRow("K2 to K1 cyrillic") << int(Three2) << 0 << 0 << 13 * 4 + 6 << QStringLiteral(u"\u041A1") << QStringLiteral("K1");
        QTest::newRow("K2 to K3 cyrillic") << int(Three2) << 0 << 0 << 13 * 4 + 7 << QStringLiteral(u"\u041A3") << QStringLiteral("K3");
        QTest::newRow("K3 to K1 latin") << int(Three3) << 0 << 0 << 13 * 4 + 11 << QStringLiteral("K1") << none;
        QTest::newRow("K3 to K2 latin") << int(Three3) << 0 << 0 << 13 * 4 + 12 << QStringLiteral("K2") << none;
    }

    void singledOutCodePoints()
    {
        QFETCH(int, which);
        QFETCH(int, language);
        QFETCH(int, page);
        QFETCH(int, cell);
        QFETCH(QString, text);
        QFETCH(QString, notText);
        const KeyboardButtonInfo button = table(Table(which), language, page).at(cell);
        // Comparing code point by code point makes a lookalike from another script fail even when
        // it draws the same glyph.
        QCOMPARE(button.text.toUcs4(), text.toUcs4());
        QVERIFY(button.text != notText);
        QCOMPARE(button.state, 0);
    }

    void letterGroupPageFallBacks_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("sameLanguage");
        QTest::addColumn<int>("samePage");
        // Each row gives an input pair and the pair whose table it must equal. Pages outside 0 to
        // 6 give the overview, and unknown or negative codes give English. Some languages take a
        // whole page from another: English page 6 equals Kazakh page 6, and French page 3 equals
        // Turkish page 3.
        QTest::newRow("ru page 7 is overview") << 0 << 7 << 0 << 0;
        QTest::newRow("ru page -1 is overview") << 0 << -1 << 0 << 0;
        QTest::newRow("ru page max is overview") << 0 << INT_MAX << 0 << 0;
        QTest::newRow("unknown language is English") << 6 << 2 << 1 << 2;
        QTest::newRow("negative language is English") << -1 << 0 << 1 << 0;
        QTest::newRow("en page 6 is kk page 6") << 1 << 6 << 3 << 6;
        QTest::newRow("fr page 3 is tr page 3") << 5 << 3 << 2 << 3;
    }

    void letterGroupPageFallBacks()
    {
        QFETCH(int, language);
        QFETCH(int, page);
        QFETCH(int, sameLanguage);
        QFETCH(int, samePage);
        const KeyboardLayouts layouts;
        QCOMPARE(layouts.letterGroupPage(language, page), layouts.letterGroupPage(sameLanguage, samePage));
    }

    void letterGroupPageFrame_data()
    {
        QTest::addColumn<int>("language");
        for (int language = 0; language <= 5; ++language)
            QTest::addRow("%d", language) << language;
    }

    void letterGroupPageFrame()
    {
        QFETCH(int, language);
        const KeyboardLayouts layouts;
        // Pages 0 to 6 of each language open with enter on the overview or arrow on the other
        // pages, and all close with backspace. No cell is disabled, so ids equal cell indexes.
        for (int page = 0; page <= 6; ++page) {
            const Buttons cells = layouts.letterGroupPage(language, page);
            QCOMPARE(cells.first(), page == 0 ? Enter : Arrow);
            QCOMPARE(cells.last(), Backspace);
            QCOMPARE(byIdAfterRenumbering(cells), cells);
        }
    }

    // Overview cell k announces the keys of page k: double keys by their first letter,
    // the space key left out (shown as "_" only in Russian).
    void overviewAnnouncesItsPages_data() { letterGroupPageFrame_data(); }

    void overviewAnnouncesItsPages()
    {
        QFETCH(int, language);
        const KeyboardLayouts layouts;
        // For each page k from 1 to 6, the first character of keys 1 to 6 of that page, joined by
        // single spaces, must equal overview cell k. left(1) turns a double key written as X(Y)
        // into X.
        const Buttons overview = layouts.letterGroupPage(language, 0);
        for (int page = 1; page <= 6; ++page) {
            QStringList announced;
            const Buttons cells = layouts.letterGroupPage(language, page);
            for (int i = 1; i <= 6; ++i) {
                // The space key has no letter of its own. Russian shows it as "_", and the other
                // languages leave it out of the caption, so that caption has fewer than six
                // letters.
                if (cells.at(i) == Space) {
                    if (language == Russian)
                        announced << QStringLiteral("_");
                    continue;
                }
                // An announced cell must have no picture, because only its text can be announced.
                QCOMPARE(cells.at(i).picture, QString());
                announced << cells.at(i).text.left(1);
            }
            QCOMPARE(overview.at(page), key(announced.join(QLatin1Char(' '))));
        }
    }

    // The sector keyboard types the main keyboard's keys, except where the two differ on purpose.
    void sectorKeysAreMainKeys_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("onlyOnPages");
        QTest::addColumn<QStringList>("onlyOnMain");
        QTest::newRow("Russian") << 0 << QStringList{} << QStringList{};
        QTest::newRow("English") << 1 << QStringList{} << QStringList{};
        QTest::newRow("Turkish") << 2 << QStringList{} << QStringList{};
        QTest::newRow("Kazakh") << 3 << QStringList{U(u"\u04A2(\u0426)"), ":"} << QStringList{U(u"\u04A2"), U(u"\u0416")};
        QTest::newRow("German") << 4 << QStringList{"*"} << QStringList{"?"};
        QTest::newRow("French") << 5 << QStringList{":"} << QStringList{"G"};
    }

    void sectorKeysAreMainKeys()
    {
        QFETCH(int, language);
        QFETCH(QStringList, onlyOnPages);
        QFETCH(QStringList, onlyOnMain);
        const KeyboardLayouts layouts;
        // Cells are removed from the highest index down, so earlier indexes stay valid. Going
        // upward would shift each later frame cell one place left and remove the wrong cells.
        Buttons mainKeys = layouts.mainKeyboard(language);
        for (int i = int(std::size(MainFrameCells)) - 1; i >= 0; --i)
            mainKeys.removeAt(MainFrameCells[i]);
        Buttons pageKeys;
        for (int page = 1; page <= 6; ++page)
            pageKeys << layouts.letterGroupPage(language, page).mid(1, 6);
        QCOMPARE(pageKeys.size(), 36);
        QCOMPARE(mainKeys.size(), 36);
        // Exactly one space key across all six pages, matching the single space on the main
        // keyboard.
        QCOMPARE(pageKeys.count(Space), 1);

        const QSet<QString> onPages = keyTexts(pageKeys);
        const QSet<QString> onMain = keyTexts(mainKeys);
        // 36 distinct texts out of 36 keys means no key appears twice across the pages.
        QCOMPARE(onPages.size(), 36);
        // Each subtraction leaves the keys typed on one side only, and these must be exactly the
        // row's listed exceptions. For example, the German pages carry * where the main keyboard
        // has ?.
        QCOMPARE(QSet<QString>(onPages).subtract(onMain), QSet<QString>(onlyOnPages.begin(), onlyOnPages.end()));
        QCOMPARE(QSet<QString>(onMain).subtract(onPages), QSet<QString>(onlyOnMain.begin(), onlyOnMain.end()));

        // The keys they share stand in the same order, so the pages read like the keyboard.
        QStringList mainOrder;
        for (const KeyboardButtonInfo& cell : mainKeys) {
            // Order is compared over shared keys only, so the listed exceptions cannot shift the
            // two sequences against each other.
            if (onPages.contains(cell.text))
                mainOrder << cell.text;
        }
        QStringList pageOrder;
        for (const KeyboardButtonInfo& cell : pageKeys) {
            if (onMain.contains(cell.text))
                pageOrder << cell.text;
        }
        QCOMPARE(pageOrder, mainOrder);
    }

    // The letters of the main keyboard in reading order, frame and punctuation left out.
    void mainKeyboardLettersInOrder_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("letters");
        QString cyrillic;
        // The 32 code points U+0410 to U+042F in order.
        for (ushort c = 0x0410; c <= 0x042F; ++c)
            cyrillic += QChar(c);
        QTest::newRow("Russian") << 0 << cyrillic;
        QTest::newRow("English") << 1 << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QTest::newRow("Turkish") << 2 << QStringLiteral(u"ABC\u00C7DEFG\u011EHI\u0130JKLMNO\u00D6PRS\u015ETU\u00DCVYZ");
        QTest::newRow("Kazakh") << 3
            << QStringLiteral(u"\u04E8(\u0424)\u0418C\u049A(\u0412)\u0423\u0410\u041F\u0420"
                              u"\u0428\u041E\u041B\u0414Y(\u042C)\u0422\u0492(\u0429)\u0417"
                              u"\u0419\u041A\u042B\u0415\u0413\u041C\u04A2I(\u0427)"
                              u"\u041D\u042F\u0416");
        QTest::newRow("German") << 4 << QStringLiteral(u"A\u00C4BCDEFGHIJKLMNO\u00D6PQRS\u1E9ETU\u00DCVWXYZ");
        QTest::newRow("French") << 5 << QStringLiteral(u"A\u00C0BC\u00C7DE\u00C9\u00C8FGHIJKLMNOPQRSTU\u00D9VWXYZ");
    }

    void mainKeyboardLettersInOrder()
    {
        QFETCH(int, language);
        QFETCH(QString, letters);
        const Buttons cells = KeyboardLayouts().mainKeyboard(language);
        QString typed;
        for (int i = 0; i < cells.size(); ++i) {
            // Frame cells are skipped by index. Of the rest, only texts that start with a letter
            // count, so punctuation and the space key drop out.
            if (std::find(std::begin(MainFrameCells), std::end(MainFrameCells), i) != std::end(MainFrameCells))
                continue;
            if (cells.at(i).text.at(0).isLetter())
                typed += cells.at(i).text;
        }
        QCOMPARE(typed.toUcs4(), letters.toUcs4());
    }

    void numericKeyboardIsOneTable()
    {
        const KeyboardLayouts layouts;
        const Buttons russian = layouts.numericKeyboard(Russian);
        // Every code, in range or not, gets the Russian table.
        for (int language : {INT_MIN, -1, 1, 2, 3, 4, 5, 6})
            QCOMPARE(layouts.numericKeyboard(language), russian);
        for (int i = 0; i < russian.size(); ++i) {
            // Columns 0, 7 and 8 of each 9-wide row must be disabled, and columns 1 to 6 must be
            // live.
            const int column = i % 9;
            QCOMPARE(russian.at(i).state == 2, column == 0 || column == 7 || column == 8);
        }
        // Three disabled columns of five rows around the 5 x 6 block that flashes.
        QCOMPARE(russian.count(Off), 15);
    }

    void numericKeyboardIdsAfterRenumbering_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<KeyboardButtonInfo>("button");
        // Ids 0 to 29 in order, with nullptr where the id holds a picture or frame key listed
        // below. Example: id 12 is row 2, column 1 and types "7".
        const char* const typed[] = {"1", "2", "3", "+", nullptr, nullptr, "4", "5", "6", "-", nullptr, nullptr,
                                     "7", "8", "9", "!", "@", "||", "/", "0", "(", ")", nullptr, "=",
                                     "*", "?", ":"};
        for (int id = 0; id < int(std::size(typed)); ++id) {
            if (typed[id])
                QTest::addRow("%d %s", id, typed[id]) << id << key(QString::fromLatin1(typed[id]));
        }
        QTest::newRow("4 smile 1") << 4 << smile(1);
        QTest::newRow("5 smile 2") << 5 << smile(2);
        QTest::newRow("10 smile 3") << 10 << smile(3);
        QTest::newRow("11 smile 4") << 11 << smile(4);
        QTest::newRow("22 space") << 22 << Space;
        QTest::newRow("27 backspace") << 27 << Backspace;
        QTest::newRow("28 enter") << 28 << Enter;
        QTest::newRow("29 arrow") << 29 << Arrow;
    }

    void numericKeyboardIdsAfterRenumbering()
    {
        QFETCH(int, id);
        QFETCH(KeyboardButtonInfo, button);
        // All languages share this table, as numericKeyboardIsOneTable shows, so Kazakh stands for
        // them all.
        const Buttons cells = KeyboardLayouts().numericKeyboard(Kazakh);
        const Buttons byId = byIdAfterRenumbering(cells);
        QCOMPARE(byId.size(), 30);
        QCOMPARE(byId.at(id), button);
        // Row r, column c (1 to 6) takes the id 6r + c - 1.
        QCOMPARE(cells.at((id / 6) * 9 + id % 6 + 1), button);
    }

    void bodySchemeLanguages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("sameAs");
        QTest::addColumn<QString>("exit");
        // Only Russian and Kazakh have their own body scheme. Turkish, German, French and unknown
        // or negative codes get the English one.
        QTest::newRow("Russian") << 0 << 0 << QStringLiteral(u"\u0412\u042B\u0425\u041E\u0414");
        QTest::newRow("English") << 1 << 1 << QStringLiteral("EXIT");
        QTest::newRow("Turkish") << 2 << 1 << QStringLiteral("EXIT");
        QTest::newRow("Kazakh") << 3 << 3 << QStringLiteral(u"\u0428\u042B\u0492\u0423");
        QTest::newRow("German") << 4 << 1 << QStringLiteral("EXIT");
        QTest::newRow("French") << 5 << 1 << QStringLiteral("EXIT");
        QTest::newRow("unknown") << 6 << 1 << QStringLiteral("EXIT");
        QTest::newRow("negative") << -1 << 1 << QStringLiteral("EXIT");
    }

    void bodySchemeLanguages()
    {
        QFETCH(int, language);
        QFETCH(int, sameAs);
        QFETCH(QString, exit);
        const KeyboardLayouts layouts;
        const Buttons captions = layouts.bodySchemeCaptions(language);
        const Buttons pictures = layouts.bodySchemePictures(language);
        QCOMPARE(captions, layouts.bodySchemeCaptions(sameAs));
        QCOMPARE(pictures, layouts.bodySchemePictures(sameAs));
        // Exit is the last cell of both tables: cell 12 of 13 captions and cell 16 of 17 pictures.
        QCOMPARE(captions.at(12), key(exit));
        QCOMPARE(pictures.at(16), key(exit));
        // The 12 body-part captions are text-only keys.
        for (int i = 0; i < 12; ++i)
            QVERIFY(captions.at(i).picture.isEmpty() && !captions.at(i).text.isEmpty());
    }

    void bodySchemeCaptionsInOrder_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("English") << 1
            << QStringList{"HEAD", "THROAT", "CHEST", "STOMACH", "LEFT\nSHOULDER", "LEFT\nARM", "LEFT\nLEG",
                           "LEFT\nSHIN", "RIGHT\nSHOULDER", "RIGHT\nARM", "RIGHT\nLEG", "RIGHT\nSHIN", "EXIT"};
        QTest::newRow("Russian") << 0
            << QStringList{U(u"\u0413\u041E\u041B\u041E\u0412\u0410"), U(u"\u0413\u041E\u0420\u041B\u041E"),
                           U(u"\u0413\u0420\u0423\u0414\u042C"), U(u"\u0416\u0418\u0412\u041E\u0422"),
                           U(u"\u041B\u0415\u0412\u041E\u0415\n\u041F\u041B\u0415\u0427\u041E"),
                           U(u"\u041B\u0415\u0412\u0410\u042F\n\u0420\u0423\u041A\u0410"),
                           U(u"\u041B\u0415\u0412\u0410\u042F\n\u041D\u041E\u0413\u0410"),
                           U(u"\u041B\u0415\u0412\u0410\u042F\n\u0413\u041E\u041B\u0415\u041D\u042C"),
                           U(u"\u041F\u0420\u0410\u0412\u041E\u0415\n\u041F\u041B\u0415\u0427\u041E"),
                           U(u"\u041F\u0420\u0410\u0412\u0410\u042F\n\u0420\u0423\u041A\u0410"),
                           U(u"\u041F\u0420\u0410\u0412\u0410\u042F\n\u041D\u041E\u0413\u0410"),
                           U(u"\u041F\u0420\u0410\u0412\u0410\u042F\n\u0413\u041E\u041B\u0415\u041D\u042C"),
                           U(u"\u0412\u042B\u0425\u041E\u0414")};
        QTest::newRow("Kazakh") << 3
            << QStringList{U(u"\u0411\u0410\u0421\u042B"), U(u"\u0416Y\u041B\u0414\u042B\u0420\u0423"),
                           U(u"\u041A\u0415\u0423\u0414\u0415"), U(u"\u0410\u0421\u049A\u0410\u0417\u0410\u041D"),
                           U(u"\u0421\u041E\u041B\n\u0416\u0410\u049A \u0418\u042B\u049A"),
                           U(u"\u0421\u041E\u041B\n\u049A\u041E\u041B\u042B"),
                           U(u"\u0421\u041E\u041B\n\u0410\u042F\u0492\u042B"),
                           U(u"\u0421\u041E\u041B\n\u0416\u0410\u049A \u0416\u042B\u041B\u0422\u042B\u0420"),
                           U(u"\u041E\u04A2 \u0418\u042B\u049A"), U(u"\u041E\u04A2 \u049A\u041E\u041B\u042B"),
                           U(u"\u041E\u04A2 \u0410\u042F\u0492\u042B"),
                           U(u"\u041E\u04A2\n\u0416\u0410\u049A \u0428\u042B\u0420\u042B\u0428"),
                           U(u"\u0428\u042B\u0492\u0423")};
    }

    void bodySchemeCaptionsInOrder()
    {
        QFETCH(int, language);
        QFETCH(QStringList, captions);
        const Buttons cells = KeyboardLayouts().bodySchemeCaptions(language);
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(cells.at(i).text.toUcs4(), captions.at(i).toUcs4());
    }

    void bodySchemePicturesHoldHandsAndFeet()
    {
        // The picture table names 16 body parts where the caption table names 12, because hands
        // and feet have their own pictures. The files are PNG images under a body subfolder.
        const QStringList files{"head", "throat", "chest", "stomach", "left_shoulder", "left_arm",
                                "left_hand", "left_leg", "left_shin", "left_foot", "right_shoulder",
                                "right_arm", "right_hand", "right_leg", "right_shin", "right_foot"};
        const Buttons cells = KeyboardLayouts().bodySchemePictures(Russian);
        for (int i = 0; i < files.size(); ++i) {
            const KeyboardButtonInfo expected(QString(), QStringLiteral("qrc:/PICTURES/body/%1.png").arg(files.at(i)), 0);
            QCOMPARE(cells.at(i), expected);
        }
    }

    void threeKeyboardBlocks_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("columns");
        // Each table is a 5 x 13 grid with one live block: columns 0 to 3 for K1, 4 to 7 for K2
        // and 8 to 12 for K3. Together the three blocks cover all 13 columns.
        QTest::newRow("K1") << int(Three1) << 0 << 4;
        QTest::newRow("K2") << int(Three2) << 4 << 4;
        QTest::newRow("K3") << int(Three3) << 8 << 5;
    }

    void threeKeyboardBlocks()
    {
        QFETCH(int, which);
        QFETCH(int, firstColumn);
        QFETCH(int, columns);
        const Buttons cells = table(Table(which), Russian);
        for (int language : {INT_MIN, -1, 1, 2, 3, 4, 5, 6})
            QCOMPARE(table(Table(which), language), cells);
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 13; ++column) {
                const bool active = column >= firstColumn && column < firstColumn + columns;
                QCOMPARE(cells.at(13 * row + column).state, active ? 0 : 2);
            }
        }
        // Example for K3: 65 - 5 * 5 = 40 Off cells.
        QCOMPARE(cells.count(Off), 65 - 5 * columns);
        // Ids run over the active block row by row.
        const Buttons byId = byIdAfterRenumbering(cells);
        QCOMPARE(byId.size(), 5 * columns);
        for (int id = 0; id < byId.size(); ++id)
            QCOMPARE(byId.at(id), cells.at(13 * (id / columns) + firstColumn + id % columns));
    }

    void threeKeyboardControlIds_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("id");
        QTest::addColumn<KeyboardButtonInfo>("button");
        // Ids count only the live block: K1 and K2 have 20 (0 to 19) and K3 has 25 (0 to 24), so
        // these rows are the last ids of each block.
        QTest::newRow("K1 backspace") << int(Three1) << 17 << Backspace;
        QTest::newRow("K1 K2") << int(Three1) << 18 << key(QStringLiteral("K2"));
        QTest::newRow("K1 K3") << int(Three1) << 19 << key(QStringLiteral("K3"));
        QTest::newRow("K2 space") << int(Three2) << 16 << Space;
        QTest::newRow("K2 enter") << int(Three2) << 17 << Enter;
        QTest::newRow("K2 K1") << int(Three2) << 18 << key(QStringLiteral(u"\u041A1"));
        QTest::newRow("K2 K3") << int(Three2) << 19 << key(QStringLiteral(u"\u041A3"));
        QTest::newRow("K3 smile 1") << int(Three3) << 19 << smile(1);
        QTest::newRow("K3 smile 2") << int(Three3) << 20 << smile(2);
        QTest::newRow("K3 arrow") << int(Three3) << 22 << Arrow;
        QTest::newRow("K3 K1") << int(Three3) << 23 << key(QStringLiteral("K1"));
        QTest::newRow("K3 K2") << int(Three3) << 24 << key(QStringLiteral("K2"));
    }

    void threeKeyboardControlIds()
    {
        QFETCH(int, which);
        QFETCH(int, id);
        QFETCH(KeyboardButtonInfo, button);
        QCOMPARE(byIdAfterRenumbering(table(Table(which), Russian)).at(id), button);
    }

    void threeKeyboardLettersAreTheAlphabetButYo()
    {
        QList<QChar> letters;
        for (Table which : {Three1, Three2, Three3}) {
            for (const KeyboardButtonInfo& cell : table(which, Russian)) {
                // Only one-character texts in the Cyrillic block count, so two-character labels
                // such as the switch keys fall out.
                if (cell.text.size() == 1 && cell.text.at(0).unicode() >= 0x0400 && cell.text.at(0).unicode() < 0x0500)
                    letters << cell.text.at(0);
            }
        }
        std::sort(letters.begin(), letters.end());
        QList<QChar> alphabet;
        for (ushort c = 0x0410; c <= 0x042F; ++c)
            alphabet << QChar(c);
        // After sorting, the letters must be exactly U+0410 to U+042F, each once: none missing,
        // none repeated and none outside that range.
        QCOMPARE(letters, alphabet);
    }

    void everyCallBuildsANewTable()
    {
        // Tables come back by value. Editing, shrinking or clearing a returned list must not
        // change what the next call returns.
        const KeyboardLayouts layouts;
        Buttons first = layouts.mainKeyboard(Russian);
        const Buttons pristine = first;
        first[1].text = QStringLiteral("X");
        first[2].state = 2;
        first.removeLast();
        QCOMPARE(layouts.mainKeyboard(Russian), pristine);

        Buttons page = layouts.threeKeyboardPage3(Russian);
        page.clear();
        QCOMPARE(layouts.threeKeyboardPage3(Russian).size(), 65);
    }
};

void TestKeyboardLayouts::gameLetterGridPerLanguage_data()
{
    // 25 single-letter cells per language. German and unknown codes give the same English letters.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("letters");
    QTest::newRow("Russian, no Yo") << 0 << QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШ");
    QTest::newRow("English") << 1 << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    QTest::newRow("Turkish") << 2 << QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTU");
    QTest::newRow("Kazakh, second U+0404") << 3 << QString::fromUtf8("\xd0\x90\xd0\x84БВГҒДЕЖЗИЙКҚЛМНҢОӨПРСТУ");
    QTest::newRow("German") << 4 << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    QTest::newRow("unknown code") << 99 << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
}

void TestKeyboardLayouts::gameLetterGridPerLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, letters);
    // Each cell must be a one-character text key with state 0 and no picture, so the joined text
    // can be compared with the row in one step.
    const QList<KeyboardButtonInfo> grid = KeyboardLayouts().gameLetterGrid(language);
    QCOMPARE(grid.size(), 25);
    QString read;
    for (const KeyboardButtonInfo& cell : grid) {
        QCOMPARE(cell.text.size(), 1);
        QVERIFY(cell.picture.isEmpty());
        QCOMPARE(cell.state, 0);
        read += cell.text;
    }
    QCOMPARE(read, letters);
}

QTEST_GUILESS_MAIN(TestKeyboardLayouts)
#include "tst_keyboardlayouts.moc"
