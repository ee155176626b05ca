import QtQuick 2.15

// The memory game's board: rows x columns of cards laid out evenly in the design space, the
// message panel at the bottom edge so that it does not hide the cards during the countdown.
MatrixScreen {
    id: root
    objectName: "memorywindow"

    function init() {}

    function initCustom(rawCount, colCount) {
        for (var k = 0; k < cells.length; ++k)
            cells[k].destroy()
        cells = []
        var size = 150
        var spaceX = (1920 - colCount * size) / (colCount + 1)
        var spaceY = (1080 - rawCount * size) / (rawCount + 1)
        var addX = 0
        var addY = 0
        if (spaceX - spaceY > 200) {
            spaceX = spaceY + 200
            addX = (1920 - spaceX * (colCount + 1) - colCount * size) / 2
        } else if (spaceY - spaceX > 200) {
            spaceY = spaceX + 200
            addY = (1080 - spaceY * (rawCount + 1) - rawCount * size) / 2
        }
        var list = []
        for (var i = 0; i < rawCount; ++i) {
            for (var j = 0; j < colCount; ++j) {
                var card = createElement("qrc:/QML/memorybutton.qml", {
                    buttonId: i * colCount + j,
                    designX: addX + spaceX + (size + spaceX) * j,
                    designY: addY + spaceY + (size + spaceY) * i,
                    designWidth: size, designHeight: size, radius: 15 })
                if (card === null)
                    continue
                applyStyle(card)
                list.push(card)
            }
        }
        cells = list
        addCommonElements()
        // At the bottom edge, so that the countdown does not hide the cards.
        var panel = dialog
        if (panel)
            panel.y = Qt.binding(function() { return root.height - panel.height - 5 * root.ky })
    }

    function setBtn(btnId, text, picture, stateIndex) {
        var card = cellById(btnId)
        if (!card)
            return
        card.setText(text, "", "")
        card.setPictureWithAnimation(picture, picture, picture)
        card.setState(stateIndex)
    }
    function enbaleBtn(btnId) {
        var card = cellById(btnId)
        if (card)
            card.setEnable()
    }
    function enableAllBtn() {
        for (var i = 0; i < cells.length; ++i)
            cells[i].setEnable()
    }

    // The long styling forms of the board and list screens: the text window's colours and
    // border do not exist here, only the screen and card colours are taken.
    function setWindowParams(background, textBackground, inputText) { color = background }
    function setButtonBackground(normal, flash, disable, textBorder) {
        styleBackground = [normal, flash, disable]
        restyleCells()
    }
    function setButtonBorder(normal, flash, disable, show, width, showWidth) {
        styleBorder = [normal, flash, disable, show, width, showWidth]
        restyleCells()
    }
}
