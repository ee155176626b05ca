import QtQuick 2.15

// The main menu: chats, the three needs, tiredness, news feeds, memory game and the
// custom screen (shown only when its file exists), each a picture cell.
MatrixScreen {
    id: root
    objectName: "mainwindow"

    readonly property var menuCells: [
        [605, 185, "qrc:/PICTURES/chat.svg"],
        [880, 185, "qrc:/PICTURES/water.svg"],
        [1155, 185, "qrc:/PICTURES/eat.svg"],
        [605, 460, "qrc:/PICTURES/wc.svg"],
        [880, 460, "qrc:/PICTURES/zzz.svg"],
        [1155, 460, "qrc:/PICTURES/news.svg"],
        [605, 735, "qrc:/PICTURES/memory.svg"],
        [880, 735, "qrc:/PICTURES/Polzovatel_1.svg"]
    ]

    function init() {
        for (var i = 0; i < menuCells.length; ++i) {
            var cell = addCell(i, menuCells[i][0], menuCells[i][1], 165, 165)
            if (cell)
                cell.setPictureWithAnimation(menuCells[i][2], menuCells[i][2], menuCells[i][2])
        }
        setButtonVisible(7, false)
        addCommonElements()
    }
}
