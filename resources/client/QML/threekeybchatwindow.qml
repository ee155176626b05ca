import QtQuick 2.15

// The three-keyboard chat screen (window 5): three small keyboards K1, K2, K3 side by side in
// 5 rows of 13 cells (blocks of 4, 4 and 5 columns), the rich-text input field and the current
// chat's history. Only the active block is enabled; the greyed ones keep their captions.
MatrixScreen {
    id: root
    objectName: "threekeybchatwindow"

    property color textWindowBackground: "white"
    property color textWindowText: "#000040"
    property color textWindowBorder: "#000040"

    Rectangle {
        id: inputFrame
        x: 55 * root.kx
        y: 40 * root.ky
        width: 985 * root.kx
        height: 170 * root.ky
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
        }
    }

    Rectangle {
        id: historyFrame
        x: 1085 * root.kx
        y: 40 * root.ky
        width: 770 * root.kx
        height: 170 * root.ky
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
        for (var r = 0; r < 5; ++r) {
            for (var c = 0; c < 13; ++c) {
                var gap = c >= 8 ? 260 : (c >= 4 ? 130 : 0)
                addCell(r * 13 + c, 50 + 120 * c + gap, 270 + 135 * r, 100, 100)
            }
        }
        addCommonElements()
        input.forceActiveFocus()
    }

    // Every cell normal and visible, ids back to the creation order.
    function enableAllBtn() {
        for (var i = 0; i < cells.length; ++i) {
            cells[i].buttonId = i
            cells[i].setEnable()
            cells[i].setMarked(false)
            cells[i].visible = true
        }
    }
    // Enabled cells take the next id from 0 in creation order, disabled ones -1.
    function recalculateBtnIds() {
        var next = 0
        for (var i = 0; i < cells.length; ++i)
            cells[i].buttonId = cells[i].buttonState === 2 ? -1 : next++
    }
    // A disabled cell keeps the caption it was last given, so the greyed blocks stay readable.
    function setBtn(btnId, text, picture, stateIndex) {
        var cell = cellById(btnId)
        if (!cell)
            return
        if (stateIndex < 2) {
            cell.setText(text)
            var source = picture === undefined ? "" : picture
            cell.pictureNormal = source
            cell.pictureFlash = source
            cell.pictureDisable = source
            cell.animatedPicture = ""
            cell.pictureAsAnimation = false
        }
        if (stateIndex === 2)
            cell.setDisable()
        else {
            cell.setEnable()
            cell.setState(stateIndex)
        }
    }
    function getBtnText(btnId) {
        var cell = cellById(btnId)
        return cell ? cell.text : ""
    }

    function setInputText(str) {
        input.text = str
        input.cursorPosition = input.length
    }

    function scrollList() {
        history.positionViewAtEnd()
    }

    // The window form with the text windows' colours, and the cell backgrounds with their border.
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
}
