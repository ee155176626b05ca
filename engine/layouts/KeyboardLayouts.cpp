/*
 * Builds the button lists of the on-screen keyboards from constant tables of UTF-8 cells. Each
 * table is a flat, row-by-row array of Cell, and toButton and toList turn it into new
 * KeyboardButtonInfo values on every call. A language number picks the table, and any number
 * without its own table gets the English one. The sector keyboard builds its eight buttons from a
 * language's LetterGroups. The three-keyboard pages place one block of keys into a 5 x 13 grid
 * whose other cells are disabled, and these pages and the numeric page are the same for every
 * language.
 */
#include "engine/layouts/KeyboardLayouts.h"

#include <cstddef>
#include <iterator>

namespace {

// These are the language numbers as the settings give them; any other number takes the default
// branch of each switch below.
enum Language { Russian = 0, English = 1, Turkish = 2, Kazakh = 3, German = 4, French = 5 };

// A main or numeric keyboard is 5 rows x 9 columns, counted row by row.
constexpr int MainCells = 45;
// Each of the GroupPages letter pages has GroupKeys keys; a sector page adds an arrow or enter key
// before them and backspace after, 8 buttons in all.
constexpr int GroupKeys = 6;
constexpr int GroupPages = 6;
// There are twelve body-part captions plus the exit caption, against sixteen pictures, so caption
// and picture indexes do not line up.
constexpr int BodyCaptionCells = 13;
constexpr int BodyPictureCount = 16;
// The three-keyboard grid has 5 x 13 = 65 cells; each page fills only its own block's columns.
constexpr int ThreeKeyboardRows = 5;
constexpr int ThreeKeyboardColumns = 13;

// One cell as the tables below write it; texts are UTF-8.
struct Cell
{
    // UTF-8, turned into a QString by toButton; empty for picture-only keys.
    const char* text;
    // Empty, or a qrc path in the form KeyboardButtonInfo::picture holds.
    const char* picture;
    // One of KeyboardButtonInfo::State, passed on unchanged.
    int state;
};

// A text-only key in the normal state, the form most cells take.
constexpr Cell T(const char* text)
{
    return Cell{text, "", KeyboardButtonInfo::StateNormal};
}

// Space keeps a real space as its text even though the key has a picture; the other picture keys
// below have empty text.
constexpr Cell Space{" ", "qrc:/PICTURES/space.svg", KeyboardButtonInfo::StateNormal};
constexpr Cell Backspace{"", "qrc:/PICTURES/backspace.svg", KeyboardButtonInfo::StateNormal};
constexpr Cell Enter{"", "qrc:/PICTURES/enter.svg", KeyboardButtonInfo::StateNormal};
constexpr Cell Arrow{"", "qrc:/PICTURES/arrow_horizontal_right.svg", KeyboardButtonInfo::StateNormal};
// Picture-only smileys, used by the numeric page and the third three-keyboard page.
constexpr Cell Smile1{"", "qrc:/PICTURES/smile_1.svg", KeyboardButtonInfo::StateNormal};
constexpr Cell Smile2{"", "qrc:/PICTURES/smile_2.svg", KeyboardButtonInfo::StateNormal};
constexpr Cell Smile3{"", "qrc:/PICTURES/smile_3.svg", KeyboardButtonInfo::StateNormal};
constexpr Cell Smile4{"", "qrc:/PICTURES/smile_4.svg", KeyboardButtonInfo::StateNormal};
// Neither flashes nor can be chosen.
constexpr Cell Off{"", "", KeyboardButtonInfo::StateDisabled};

// The sector keyboard of one language: the keys of pages 1 to 6 and the overview captions
// that announce them.
struct LetterGroups
{
    // Each entry points at GroupKeys cells, and letterGroupPage reads exactly that many from it.
    const Cell* pages[GroupPages];
    // The six captions the overview page shows, in page order, one per key.
    const char* overview[GroupPages];
};

// The keys of one active block of the three-keyboard screen.
struct ThreeKeyboardBlock
{
    // The 0-based grid column where the block starts, out of ThreeKeyboardColumns.
    int firstColumn;
    // The block's width; keys holds ThreeKeyboardRows x columns cells, row by row.
    int columns;
    const Cell* keys;
};

// Lookalike letters are deliberate and are typed exactly as written: in the Kazakh tables
// "C" is Latin U+0043 and the "Y" of "Y(Ь)" and "ЖYЛДЫРУ" and the "I" of "I(Ч)" are Latin
// U+0059 and U+0049; the Turkish "İ" is U+0130, the German "ẞ" U+1E9E; on the three-keyboard
// pages "K1", "K2", "K3" start with Latin K except "К1" and "К3" of K2, which are Cyrillic U+041A.

// ---- Main chat keyboards, 5 x 9 ----

constexpr Cell RussianMain[MainCells] = {
    T("ПРИВЕТ!"), T("А"), T("Б"), T("В"), T("Г"), T("Д"), T("Е"), T("Ж"), T("З"),
    T("КАК ДЕЛА?"), T("И"), T("Й"), T("К"), T("Л"), T("М"), T("Н"), T("О"), T("П"),
    T("ОТЛИЧНО"), T("Р"), T("С"), T("Т"), T("У"), T("Ф"), T("Х"), T("Ц"), T("Ч"),
    T("ДОБАВИТЬ\nВ ЗАМЕТКИ"), T("Ш"), T("Щ"), T("Ъ"), T("Ы"), T("Ь"), T("Э"), T("Ю"), T("Я"),
    T("ПОСМОТРЕТЬ ВСЕ\nСООБЩЕНИЯ"), Space, T(","), T("."), T("?"), T("123"), Backspace, Enter, Arrow,
};

// In every main table the first column holds phrases and the last four cells, indexes 41 to 44,
// are 123, backspace, enter and arrow. Space and punctuation sit in different places from one
// language to the next.
constexpr Cell EnglishMain[MainCells] = {
    T("HELLO!"), T("A"), T("B"), T("C"), T("D"), T("E"), T("F"), T("G"), T("H"),
    T("HOW ARE YOU?"), T("I"), T("J"), T("K"), T("L"), T("M"), T("N"), T("O"), T("P"),
    T("FINE"), T("Q"), T("R"), T("S"), T("T"), T("U"), T("V"), T("W"), T("X"),
    T("ADD TO MEMO"), T("Y"), T("Z"), T("?"), T("!"), T("."), T(","), T("("), T(")"),
    T("TO THE MESSAGES"), Space, T("-"), T(":"), T("*"), T("123"), Backspace, Enter, Arrow,
};

constexpr Cell TurkishMain[MainCells] = {
    T("MERHABA!"), T("A"), T("B"), T("C"), T("Ç"), T("D"), T("E"), T("F"), T("G"),
    T("NASILSIN??"), T("Ğ"), T("H"), T("I"), T("İ"), T("J"), T("K"), T("L"), T("M"),
    T("İNCE"), T("N"), T("O"), T("Ö"), T("P"), T("R"), T("S"), T("Ş"), T("T"),
    T("MEMO'YA EKLE"), T("U"), T("Ü"), T("V"), T("Y"), T("Z"), T("?"), T("!"), T("."),
    T("MESAJLARA"), T(","), Space, T("-"), T(":"), T("123"), Backspace, Enter, Arrow,
};

constexpr Cell KazakhMain[MainCells] = {
    T("СӘЛЕМЕТСІЗ БЕ!"), T("Ө(Ф)"), T("И"), T("C"), T("Қ(В)"), T("У"), T("А"), T("П"), T("Р"),
    T("ҚАЛАЙСЫЗ?"), T("Ш"), T("О"), T("Л"), T("Д"), T("Y(Ь)"), T("Т"), T("Ғ(Щ)"), T("З"),
    T("БӘРІ ЖАҚСЫ"), T("Й"), T("К"), T("Ы"), T("Е"), T("Г"), T("М"), T("Ң"), T("I(Ч)"),
    T("ЖАЗБАЛАРҒА ҚОСУ"), T("Н"), T("Я"), T("Ж"), T("?"), T("!"), T("."), T(","), T("("),
    T("ХАБАРЛАМАЛАРҒА"), T(")"), Space, T("-"), T("*"), T("123"), Backspace, Enter, Arrow,
};

constexpr Cell GermanMain[MainCells] = {
    T("HALLO!"), T("A"), T("Ä"), T("B"), T("C"), T("D"), T("E"), T("F"), T("G"),
    T("WIE GEHT ES IHNEN?"), T("H"), T("I"), T("J"), T("K"), T("L"), T("M"), T("N"), T("O"),
    T("AUSGEZEICHNET"), T("Ö"), T("P"), T("Q"), T("R"), T("S"), T("ẞ"), T("T"), T("U"),
    T("HINZUFÜGEN MEMO"), T("Ü"), T("V"), T("W"), T("X"), T("Y"), T("Z"), T("?"), T("."),
    T("IN DER GESCHICHTE"), T(","), Space, T("-"), T(":"), T("123"), Backspace, Enter, Arrow,
};

constexpr Cell FrenchMain[MainCells] = {
    T("BONJOUR!"), T("A"), T("À"), T("B"), T("C"), T("Ç"), T("D"), T("E"), T("É"),
    T("COMMENT ÇA VA?"), T("È"), T("F"), T("G"), T("H"), T("I"), T("J"), T("K"), T("L"),
    T("EXCELLENT"), T("M"), T("N"), T("O"), T("P"), T("Q"), T("R"), T("S"), T("T"),
    T("AJOUTER\nEN NOTES"), T("U"), T("Ù"), T("V"), T("W"), T("X"), T("Y"), T("Z"), T("?"),
    T("VOIR TOUT\nMESSAGES"), T("."), T(","), Space, T("-"), T("123"), Backspace, Enter, Arrow,
};

// ---- Sector keyboard: six letter pages and the overview captions per language ----

constexpr Cell RussianPage1[GroupKeys] = { T("А"), T("Б"), T("В"), T("Г"), T("Д"), T("Е") };
constexpr Cell RussianPage2[GroupKeys] = { T("Ж"), T("З"), T("И"), T("Й"), T("К"), T("Л") };
constexpr Cell RussianPage3[GroupKeys] = { T("М"), T("Н"), T("О"), T("П"), T("Р"), T("С") };
constexpr Cell RussianPage4[GroupKeys] = { T("Т"), T("У"), T("Ф"), T("Х"), T("Ц"), T("Ч") };
constexpr Cell RussianPage5[GroupKeys] = { T("Ш"), T("Щ"), T("Ъ"), T("Ы"), T("Ь"), T("Э") };
constexpr Cell RussianPage6[GroupKeys] = { T("Ю"), T("Я"), Space, T(","), T("."), T("?") };

constexpr Cell EnglishPage1[GroupKeys] = { T("A"), T("B"), T("C"), T("D"), T("E"), T("F") };
constexpr Cell EnglishPage2[GroupKeys] = { T("G"), T("H"), T("I"), T("J"), T("K"), T("L") };
constexpr Cell EnglishPage3[GroupKeys] = { T("M"), T("N"), T("O"), T("P"), T("Q"), T("R") };
constexpr Cell EnglishPage4[GroupKeys] = { T("S"), T("T"), T("U"), T("V"), T("W"), T("X") };
constexpr Cell EnglishPage5[GroupKeys] = { T("Y"), T("Z"), T("?"), T("!"), T("."), T(",") };

constexpr Cell TurkishPage1[GroupKeys] = { T("A"), T("B"), T("C"), T("Ç"), T("D"), T("E") };
constexpr Cell TurkishPage2[GroupKeys] = { T("F"), T("G"), T("Ğ"), T("H"), T("I"), T("İ") };
constexpr Cell TurkishPage3[GroupKeys] = { T("J"), T("K"), T("L"), T("M"), T("N"), T("O") };
constexpr Cell TurkishPage4[GroupKeys] = { T("Ö"), T("P"), T("R"), T("S"), T("Ş"), T("T") };
constexpr Cell TurkishPage5[GroupKeys] = { T("U"), T("Ü"), T("V"), T("Y"), T("Z"), T("?") };
constexpr Cell TurkishPage6[GroupKeys] = { T("!"), T("."), T(","), Space, T("-"), T(":") };

constexpr Cell KazakhPage1[GroupKeys] = { T("Ө(Ф)"), T("И"), T("C"), T("Қ(В)"), T("У"), T("А") };
constexpr Cell KazakhPage2[GroupKeys] = { T("П"), T("Р"), T("Ш"), T("О"), T("Л"), T("Д") };
constexpr Cell KazakhPage3[GroupKeys] = { T("Y(Ь)"), T("Т"), T("Ғ(Щ)"), T("З"), T("Й"), T("К") };
constexpr Cell KazakhPage4[GroupKeys] = { T("Ы"), T("Е"), T("Г"), T("М"), T("Ң(Ц)"), T("I(Ч)") };
constexpr Cell KazakhPage5[GroupKeys] = { T("Н"), T("Я"), T("?"), T("!"), T("."), T(",") };
constexpr Cell KazakhPage6[GroupKeys] = { T("("), T(")"), Space, T("-"), T(":"), T("*") };

constexpr Cell GermanPage1[GroupKeys] = { T("A"), T("Ä"), T("B"), T("C"), T("D"), T("E") };
constexpr Cell GermanPage2[GroupKeys] = { T("F"), T("G"), T("H"), T("I"), T("J"), T("K") };
constexpr Cell GermanPage3[GroupKeys] = { T("L"), T("M"), T("N"), T("O"), T("Ö"), T("P") };
constexpr Cell GermanPage4[GroupKeys] = { T("Q"), T("R"), T("S"), T("ẞ"), T("T"), T("U") };
constexpr Cell GermanPage5[GroupKeys] = { T("Ü"), T("V"), T("W"), T("X"), T("Y"), T("Z") };
constexpr Cell GermanPage6[GroupKeys] = { T("."), T(","), Space, T("-"), T(":"), T("*") };

constexpr Cell FrenchPage1[GroupKeys] = { T("A"), T("À"), T("B"), T("C"), T("Ç"), T("D") };
constexpr Cell FrenchPage2[GroupKeys] = { T("E"), T("É"), T("È"), T("F"), T("H"), T("I") };
constexpr Cell FrenchPage4[GroupKeys] = { T("P"), T("Q"), T("R"), T("S"), T("T"), T("U") };
constexpr Cell FrenchPage5[GroupKeys] = { T("Ù"), T("V"), T("W"), T("X"), T("Y"), T("Z") };
constexpr Cell FrenchPage6[GroupKeys] = { T("?"), T("."), T(","), Space, T("-"), T(":") };

// The Russian overview writes the space key as "_"; the other overviews leave space out of their
// captions.
constexpr LetterGroups RussianGroups = {
    { RussianPage1, RussianPage2, RussianPage3, RussianPage4, RussianPage5, RussianPage6 },
    { "А Б В Г Д Е", "Ж З И Й К Л", "М Н О П Р С", "Т У Ф Х Ц Ч", "Ш Щ Ъ Ы Ь Э", "Ю Я _ , . ?" },
};
// English has no sixth page of its own and reuses KazakhPage6, so a change to that table changes
// both languages.
constexpr LetterGroups EnglishGroups = {
    { EnglishPage1, EnglishPage2, EnglishPage3, EnglishPage4, EnglishPage5, KazakhPage6 },
    { "A B C D E F", "G H I J K L", "M N O P Q R", "S T U V W X", "Y Z ? ! . ,", "( ) - : *" },
};
constexpr LetterGroups TurkishGroups = {
    { TurkishPage1, TurkishPage2, TurkishPage3, TurkishPage4, TurkishPage5, TurkishPage6 },
    { "A B C Ç D E", "F G Ğ H I İ", "J K L M N O", "Ö P R S Ş T", "U Ü V Y Z ?", "! . , - :" },
};
constexpr LetterGroups KazakhGroups = {
    { KazakhPage1, KazakhPage2, KazakhPage3, KazakhPage4, KazakhPage5, KazakhPage6 },
    { "Ө И C Қ У А", "П Р Ш О Л Д", "Y Т Ғ З Й К", "Ы Е Г М Ң I", "Н Я ? ! . ,", "( ) - : *" },
};
constexpr LetterGroups GermanGroups = {
    { GermanPage1, GermanPage2, GermanPage3, GermanPage4, GermanPage5, GermanPage6 },
    { "A Ä B C D E", "F G H I J K", "L M N O Ö P", "Q R S ẞ T U", "Ü V W X Y Z", ". , - : *" },
};
// French reuses TurkishPage3 as its third page; editing that table changes both languages.
constexpr LetterGroups FrenchGroups = {
    { FrenchPage1, FrenchPage2, TurkishPage3, FrenchPage4, FrenchPage5, FrenchPage6 },
    { "A À B C Ç D", "E É È F H I", "J K L M N O", "P Q R S T U", "Ù V W X Y Z", "? . , - :" },
};

// ---- Numbers, symbols and smileys, 5 x 9, one table for every language ----

constexpr Cell NumericPage[MainCells] = {
    Off, T("1"), T("2"), T("3"), T("+"), Smile1, Smile2, Off, Off,
    Off, T("4"), T("5"), T("6"), T("-"), Smile3, Smile4, Off, Off,
    Off, T("7"), T("8"), T("9"), T("!"), T("@"), T("||"), Off, Off,
    Off, T("/"), T("0"), T("("), T(")"), Space, T("="), Off, Off,
    Off, T("*"), T("?"), T(":"), Backspace, Enter, Arrow, Off, Off,
};

// ---- Body schemes: twelve parts of the body and the exit key; sixteen pictures ----

constexpr const char* RussianBodyCaptions[BodyCaptionCells] = {
    "ГОЛОВА", "ГОРЛО", "ГРУДЬ", "ЖИВОТ",
    "ЛЕВОЕ\nПЛЕЧО", "ЛЕВАЯ\nРУКА", "ЛЕВАЯ\nНОГА", "ЛЕВАЯ\nГОЛЕНЬ",
    "ПРАВОЕ\nПЛЕЧО", "ПРАВАЯ\nРУКА", "ПРАВАЯ\nНОГА", "ПРАВАЯ\nГОЛЕНЬ",
    "ВЫХОД",
};
constexpr const char* KazakhBodyCaptions[BodyCaptionCells] = {
    "БАСЫ", "ЖYЛДЫРУ", "КЕУДЕ", "АСҚАЗАН",
    "СОЛ\nЖАҚ ИЫҚ", "СОЛ\nҚОЛЫ", "СОЛ\nАЯҒЫ", "СОЛ\nЖАҚ ЖЫЛТЫР",
    "ОҢ ИЫҚ", "ОҢ ҚОЛЫ", "ОҢ АЯҒЫ", "ОҢ\nЖАҚ ШЫРЫШ",
    "ШЫҒУ",
};
// Turkish, German, French and any unknown language also get these captions, through
// bodyCaptionsOf.
constexpr const char* EnglishBodyCaptions[BodyCaptionCells] = {
    "HEAD", "THROAT", "CHEST", "STOMACH",
    "LEFT\nSHOULDER", "LEFT\nARM", "LEFT\nLEG", "LEFT\nSHIN",
    "RIGHT\nSHOULDER", "RIGHT\nARM", "RIGHT\nLEG", "RIGHT\nSHIN",
    "EXIT",
};

// The order here is the order of the picture buttons; bodySchemePictures puts the qrc body folder
// in front of each name.
constexpr const char* BodyPictureFiles[BodyPictureCount] = {
    "head.png", "throat.png", "chest.png", "stomach.png",
    "left_shoulder.png", "left_arm.png", "left_hand.png", "left_leg.png",
    "left_shin.png", "left_foot.png", "right_shoulder.png", "right_arm.png",
    "right_hand.png", "right_leg.png", "right_shin.png", "right_foot.png",
};

// ---- Three-keyboard pages: the keys of the active block, row by row ----

constexpr Cell ThreeKeyboardK1Keys[] = {
    T("Ы"), T("Ь"), T("З"), T("Б"),
    T("Г"), T("Й"), T("Ч"), T("Ю"),
    T("Х"), T("Ж"), T("Ш"), T("Ц"),
    T("."), T(","), T("?"), T("-"),
    T("!"), Backspace, T("K2"), T("K3"),
};
constexpr Cell ThreeKeyboardK2Keys[] = {
    T("О"), T("А"), T("Е"), T("И"),
    T("Н"), T("Т"), T("Р"), T("С"),
    T("Л"), T("В"), T("К"), T("П"),
    T("М"), T("У"), T("Д"), T("Я"),
    Space, Enter, T("К1"), T("К3"),
};
// K3 is one column wider than K1 and K2 and holds 25 keys, so its last column is grid column 12.
constexpr Cell ThreeKeyboardK3Keys[] = {
    T("Щ"), T("Ф"), T("Э"), T("Ъ"), T("0"),
    T("1"), T("2"), T("3"), T("4"), T("5"),
    T("6"), T("7"), T("8"), T("9"), T("/"),
    T("+"), T("*"), T("("), T(")"), Smile1,
    Smile2, T(":"), Arrow, T("K1"), T("K2"),
};

// K1 takes grid columns 0 to 3, K2 columns 4 to 7 and K3 columns 8 to 12, so the three blocks side
// by side cover all 13 columns.
constexpr ThreeKeyboardBlock ThreeKeyboardK1{0, 4, ThreeKeyboardK1Keys};
constexpr ThreeKeyboardBlock ThreeKeyboardK2{4, 4, ThreeKeyboardK2Keys};
constexpr ThreeKeyboardBlock ThreeKeyboardK3{8, 5, ThreeKeyboardK3Keys};
// The asserts tie each key array to its block's width. A key added or removed then fails the build
// instead of shifting the rows that threeKeyboardPage reads.
static_assert(std::size(ThreeKeyboardK1Keys) == ThreeKeyboardRows * 4, "K1 is 5 x 4");
static_assert(std::size(ThreeKeyboardK2Keys) == ThreeKeyboardRows * 4, "K2 is 5 x 4");
static_assert(std::size(ThreeKeyboardK3Keys) == ThreeKeyboardRows * 5, "K3 is 5 x 5");
static_assert(ThreeKeyboardK3.firstColumn + ThreeKeyboardK3.columns == ThreeKeyboardColumns, "K3 ends the row");

// Converts the table strings from UTF-8 on each call; Off becomes a disabled button with empty
// text and picture.
KeyboardButtonInfo toButton(const Cell& cell)
{
    return KeyboardButtonInfo(QString::fromUtf8(cell.text), QString::fromUtf8(cell.picture), cell.state);
}

// cells must hold at least count entries; they are copied in order.
QList<KeyboardButtonInfo> toList(const Cell* cells, int count)
{
    QList<KeyboardButtonInfo> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(toButton(cells[i]));
    return list;
}

// The count comes from the array type, so the whole table is always copied.
template <std::size_t N>
QList<KeyboardButtonInfo> toList(const Cell (&cells)[N])
{
    return toList(cells, int(N));
}

// Walks the grid row by row. A cell inside the block's columns takes key row * columns + (column -
// firstColumn), and every other cell is Off. For example, K2 at row 1, column 6 gives inBlock = 2
// and key 1 * 4 + 2 = 6, which is "Р".
QList<KeyboardButtonInfo> threeKeyboardPage(const ThreeKeyboardBlock& block)
{
    QList<KeyboardButtonInfo> list;
    // The result always has 65 entries, whichever block is passed.
    list.reserve(ThreeKeyboardRows * ThreeKeyboardColumns);
    for (int row = 0; row < ThreeKeyboardRows; ++row) {
        for (int column = 0; column < ThreeKeyboardColumns; ++column) {
            const int inBlock = column - block.firstColumn;
            if (inBlock >= 0 && inBlock < block.columns)
                list.append(toButton(block.keys[row * block.columns + inBlock]));
            else
                list.append(toButton(Off));
        }
    }
    return list;
}

// English is the fallback for numbers 1 and above 5, and for negative numbers.
const LetterGroups& letterGroupsOf(int language)
{
    switch (language) {
    case Russian: return RussianGroups;
    case Turkish: return TurkishGroups;
    case Kazakh: return KazakhGroups;
    case German: return GermanGroups;
    case French: return FrenchGroups;
    default: return EnglishGroups;
    }
}

// The body schemes exist only in Russian, Kazakh and English.
const char* const* bodyCaptionsOf(int language)
{
    // Turkish, German, French and unknown numbers all fall through to English here.
    switch (language) {
    case Russian: return RussianBodyCaptions;
    case Kazakh: return KazakhBodyCaptions;
    default: return EnglishBodyCaptions;
    }
}

} // namespace

// Returns a new 45-cell list of the language's main table on each call; any number other than 0,
// 2, 3, 4 or 5 gives English.
QList<KeyboardButtonInfo> KeyboardLayouts::mainKeyboard(int language) const
{
    switch (language) {
    case Russian: return toList(RussianMain);
    case Turkish: return toList(TurkishMain);
    case Kazakh: return toList(KazakhMain);
    case German: return toList(GermanMain);
    case French: return toList(FrenchMain);
    default: return toList(EnglishMain);
    }
}

// Page 1 to 6 gives the arrow key, that page's six keys and backspace. Any other page number, such
// as 0 or 7, gives the overview: enter, the six overview captions as text keys, and backspace.
// Both forms are 8 buttons. For Russian page 3 the result is arrow, М Н О П Р С, backspace.
QList<KeyboardButtonInfo> KeyboardLayouts::letterGroupPage(int language, int page) const
{
    const LetterGroups& groups = letterGroupsOf(language);
    const bool letterPage = page >= 1 && page <= GroupPages;

    QList<KeyboardButtonInfo> list;
    list.reserve(GroupKeys + 2);
    list.append(toButton(letterPage ? Arrow : Enter));
    if (letterPage) {
        list.append(toList(groups.pages[page - 1], GroupKeys));
    } else {
        // Each caption becomes one normal text key, so an overview key carries the whole caption
        // rather than a single letter.
        for (const char* caption : groups.overview)
            list.append(toButton(T(caption)));
    }
    list.append(toButton(Backspace));
    return list;
}

QList<KeyboardButtonInfo> KeyboardLayouts::gameLetterGrid(int language) const
{
    // 25 capitals for the game's 4 x 4 and 5 x 5 grids; the Russian grid skips Yo, and the
    // Kazakh grid's second letter is U+0404.
    QString letters;
    // German, French, English and unknown numbers share the Latin grid, A to Y.
    switch (language) {
    case Russian: letters = QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШ"); break;
    case Turkish: letters = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTU"); break;
    case Kazakh: letters = QStringLiteral("А\u0404БВГҒДЕЖЗИЙКҚЛМНҢОӨПРСТУ"); break;
    default: letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"); break;
    }
    QList<KeyboardButtonInfo> list;
    // Makes one button per UTF-16 unit of the string. Each letter here is a single unit, so every
    // grid has 25 entries with no picture.
    for (const QChar letter : letters)
        list.append(KeyboardButtonInfo(QString(letter), QString()));
    return list;
}

// The same 45-cell table is used for every language. Columns 0, 7 and 8 of each row are Off, so
// only the middle six columns can be chosen.
QList<KeyboardButtonInfo> KeyboardLayouts::numericKeyboard(int /*language*/) const
{
    return toList(NumericPage);
}

// Returns 13 text keys in table order: the twelve body parts, then the exit caption at index 12.
QList<KeyboardButtonInfo> KeyboardLayouts::bodySchemeCaptions(int language) const
{
    QList<KeyboardButtonInfo> list;
    list.reserve(BodyCaptionCells);
    const char* const* captions = bodyCaptionsOf(language);
    for (int i = 0; i < BodyCaptionCells; ++i)
        list.append(toButton(T(captions[i])));
    return list;
}

// Returns 17 buttons: the sixteen picture-only keys in BodyPictureFiles order, then the language's
// exit caption as a text key.
QList<KeyboardButtonInfo> KeyboardLayouts::bodySchemePictures(int language) const
{
    // Built once, on the first call, and reused after that.
    static const QString Folder = QStringLiteral("qrc:/PICTURES/body/");
    QList<KeyboardButtonInfo> list;
    list.reserve(BodyPictureCount + 1);
    for (const char* file : BodyPictureFiles)
        list.append(KeyboardButtonInfo(QString(), Folder + QLatin1String(file)));
    // The exit key says what the last caption of the body scheme says.
    list.append(toButton(T(bodyCaptionsOf(language)[BodyCaptionCells - 1])));
    return list;
}

// The language is not used; the three pages are the same Cyrillic pages for every language.
QList<KeyboardButtonInfo> KeyboardLayouts::threeKeyboardPage1(int /*language*/) const
{
    return threeKeyboardPage(ThreeKeyboardK1);
}

QList<KeyboardButtonInfo> KeyboardLayouts::threeKeyboardPage2(int /*language*/) const
{
    return threeKeyboardPage(ThreeKeyboardK2);
}

QList<KeyboardButtonInfo> KeyboardLayouts::threeKeyboardPage3(int /*language*/) const
{
    return threeKeyboardPage(ThreeKeyboardK3);
}
