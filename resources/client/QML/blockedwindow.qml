import QtQuick 2.15

// The pause screen: the unlock and cancel cells and a line of instructions; the captions
// change between the first step and its confirmation.
MatrixScreen {
    id: root
    objectName: "blockedwindow"

    readonly property color instructionColour: "#5c5c5c"
    readonly property color instructionDimmed: "#1e1e1e"

    // The instruction field, drawn under the ordinary dialog.
    Rectangle {
        id: instruction
        objectName: "textfield"
        visible: false
        z: 50
        color: "transparent"
        width: 1500 * root.kx
        height: instructionText.implicitHeight + 40 * root.ky
        x: (root.width - width) / 2
        Text {
            id: instructionText
            objectName: "textfieldtext"
            anchors.centerIn: parent
            width: parent.width
            color: root.instructionColour
            font.pointSize: Math.max(1, 32 * Math.min(root.kx, root.ky))
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    function init() {
        var captions = [qsTr("РАЗБЛОКИРОВАТЬ"), qsTr("ПРОДОЛЖИТЬ ОТДЫХ")]
        var xs = [280, 1100]
        for (var i = 0; i < 2; ++i) {
            var cell = addCell(i, xs[i], 630, 540, 130)
            if (cell) {
                cell.setText(captions[i], "", "")
                cell.textBold = true
                cell.setTextSz(38, 38, 38)
            }
        }
        addCommonElements()
    }

    function setUnlockButtonText(txt) {
        var cell = cellById(0)
        if (cell)
            cell.setText(txt, "", "")
    }
    function setCancelButtonText(txt) {
        var cell = cellById(1)
        if (cell)
            cell.setText(txt, "", "")
    }
    function showTextData(text) {
        instructionText.text = text
        instruction.y = (height - 300) / 2 - (instruction.height / 2) * (height / 1080)
        instruction.visible = true
    }

    function unMarkAllBtns() {}
    function showDialog(text) {
        if (dialog)
            dialog.showDialog(text)
        instructionText.color = instructionDimmed
    }
    function hideDialog() {
        if (dialog)
            dialog.hideDialog()
        instructionText.color = instructionColour
    }
    function setDialogTextColor(tcolor) {
        dialogTextColor = tcolor
        if (dialog)
            dialog.setTextColor(tcolor)
        instructionText.color = instructionColour
    }
}
