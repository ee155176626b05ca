import QtQuick 2.15

// The sector keyboard (windows 7 and 9): the input field and the current chat's history as on
// the matrix keyboard, and below them eight sectors of a circle (PiePiece.qml, ids 0-7) that
// the controller fills page by page. A flashed sector moves outwards and back.
MatrixScreen {
    id: root
    objectName: "chatpiewindow"

    property color textWindowBackground: "white"
    property color textWindowText: "#000040"
    property color textWindowBorder: "#000040"

    Rectangle {
        id: inputFrame
        x: 30 * root.kx
        y: 30 * root.ky
        width: 850 * root.kx
        height: 230 * root.ky
        color: root.textWindowBackground
        border.width: 3
        border.color: root.textWindowBorder
        clip: true

        TextEdit {
            id: input
            objectName: "inputField"
            anchors.fill: parent
            anchors.margins: 6
            focus: true
            textFormat: TextEdit.RichText
            font.family: "Tahoma"
            font.pointSize: Math.max(1, 40 * Math.min(root.kx, root.ky))
            color: root.textWindowText
            horizontalAlignment: TextEdit.AlignLeft
            verticalAlignment: TextEdit.AlignVCenter
            wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
            Keys.onPressed: root.keyClicked(event.key)
            Keys.onReleased: root.keyReleaseClicked(event.key)
        }
    }

    Rectangle {
        id: historyFrame
        x: 910 * root.kx
        y: 30 * root.ky
        width: 985 * root.kx
        height: 230 * root.ky
        color: root.textWindowBackground
        border.width: 3
        border.color: root.textWindowBorder

        ListView {
            id: history
            objectName: "historyList"
            anchors.fill: parent
            anchors.margins: 6
            clip: true
            spacing: 1
            model: typeof messages !== "undefined" ? messages : null
            delegate: Text {
                width: history.width
                text: model.display
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                font.family: "Tahoma"
                font.pointSize: Math.max(1, 22 * Math.min(root.kx, root.ky))
                color: root.textWindowText
            }
        }
    }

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
        addCommonElements()
        input.forceActiveFocus()
    }

    // The sectors keep their ids: every one normal and visible again.
    function enableAllBtn() {
        for (var i = 0; i < cells.length; ++i) {
            cells[i].buttonId = i
            cells[i].setEnable()
            cells[i].setMarked(false)
            cells[i].visible = true
        }
    }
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
    function getBtnText(btnId) {
        var sector = cellById(btnId)
        return sector ? sector.text : ""
    }

    function setInputText(str) {
        input.text = str
        input.cursorPosition = input.length
    }

    function scrollList() {
        history.positionViewAtEnd()
    }

    // The long styling forms; the sectors' pictures take the colour of their caption.
    function setWindowParams(background, textBackground, textColour) {
        color = background
        textWindowBackground = textBackground
        textWindowText = textColour
    }
    function setButtonBackground(normal, flash, disable, textWindowBorderColour) {
        styleBackground = [normal, flash, disable]
        textWindowBorder = textWindowBorderColour
        restyleCells()
    }
    function setButtonImageColors(normal, flash, disable) {}
    function setButtonBorder(normal, flash, disable, show, width, showWidth) {
        styleBorder = [normal, flash, disable, show, width, showWidth]
        restyleCells()
    }
}
