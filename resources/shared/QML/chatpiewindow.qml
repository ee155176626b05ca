import QtQuick 2.15

// The sector keyboard (windows 7 and 9 of the client; the console's calibration and chat
// preview with inConsole set): the input field and the current chat's history as on the matrix
// keyboard, and below them eight sectors of a circle (PiePiece.qml, ids 0-7) that the
// controller fills page by page. A flashed sector moves outwards and back.
ChatScreen {
    id: root
    objectName: "chatpiewindow"

    function init() {
        for (var i = 0; i < 8; ++i) {
            var sector = createElement("qrc:/QML/PiePiece.qml", { buttonId: i, angleIndex: i })
            if (sector === null)
                continue
            applyStyle(sector)
            var list = cells
            list.push(sector)
            cells = list
        }
        addChatElements()
    }

    // The sectors keep their ids.
    function recalculateBtnIds() {
        console.log("recalculateBtnIds: the sectors keep their ids")
    }
    function setBtn(btnId, text, picture, stateIndex) {
        var sector = cellById(btnId)
        if (!sector)
            return
        sector.setText(text)
        sector.picture = picture === undefined ? "" : picture
        if (stateIndex === 2)
            sector.setDisable()
        else {
            sector.setEnable()
            sector.setState(stateIndex)
        }
    }

    function scrollList() {
        historyView.positionViewAtEnd()
    }

    // The sectors' pictures take the colour of their caption.
    function setButtonImageColors(normal, flash, disable) {}
}
