import QtQuick 2.15

// The chat keyboard (windows 0 and 20 of the client; the console's calibration and chat
// preview with inConsole set): the input field, the current chat's history and 45 cells that
// the controller fills page by page. It takes the long styling forms: the input and history
// windows follow the scheme too, and some cells have text sizes of their own.
ChatScreen {
    id: root
    objectName: "chatwindow"

    readonly property var firstColumnCaptions: ["ПРИВЕТ", "КАК ДЕЛА?", "ОТЛИЧНО", "ДОБАВИТЬ\nВ ЗАМЕТКИ",
                                                 "ПОСМОТРЕТЬ\nВСЕ СООБЩЕНИЯ"]
    readonly property var firstColumnY: [330, 475, 620, 775, 910]

    function init() {
        for (var r = 0; r < 5; ++r) {
            var first = addCell(r * 9, 85, firstColumnY[r] - cellsRaise, 265, 100)
            if (first)
                first.setText(firstColumnCaptions[r])
            for (var c = 1; c < 9; ++c)
                addCell(r * 9 + c, 595 + 145 * (c - 1), 330 + 145 * r - cellsRaise, 100, 100)
        }
        addChatElements()
    }

    // Enabled cells take the next id from 0 in creation order, disabled ones -1.
    function recalculateBtnIds() {
        var next = 0
        for (var i = 0; i < cells.length; ++i)
            cells[i].buttonId = cells[i].buttonState === 2 ? -1 : next++
    }
    function setBtn(btnId, text, picture, stateIndex) {
        var cell = cellById(btnId)
        if (!cell)
            return
        cell.setText(text)
        var source = picture === undefined ? "" : picture
        cell.pictureNormal = source
        cell.pictureFlash = source
        cell.pictureDisable = source
        cell.animatedPicture = ""
        cell.pictureAsAnimation = false
        if (stateIndex === 2)
            cell.setDisable()
        else {
            cell.setEnable()
            cell.setState(stateIndex)
        }
    }

    function scrollList() {
        historyView.positionViewAtEnd()
        historyView.flick(0, -8 * historyView.height)
    }
    function scrollingList(up) {
        historyView.flick(0, (up ? 2 : -2) * historyView.height)
    }

    // After setButtonTextSz, which gives every cell the general sizes again.
    function setButtonSpecialTextSz(btnId, size1, size2, size3) {
        var cell = cellById(btnId)
        if (cell)
            cell.setTextSz(size1, size2, size3)
    }
}
