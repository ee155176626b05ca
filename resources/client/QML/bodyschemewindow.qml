import QtQuick 2.15

// The body scheme with captions: twelve parts named over one drawing of the figure, and the
// exit cell. The controller gives the captions through setBtn.
MatrixScreen {
    id: root
    objectName: "bodyschemewindow"

    Image {
        objectName: "bodyscheme"
        anchors.centerIn: parent
        width: parent.width * 0.8
        height: parent.height * 0.8
        fillMode: Image.PreserveAspectFit
        source: "qrc:/PICTURES/body_scheme.svg"
        sourceSize.width: width
        sourceSize.height: height
    }

    // head, throat, chest, stomach, left shoulder, arm, leg, shin, the same on the right, exit
    readonly property var places: [
        [640, 75], [1015, 150], [875, 280], [875, 420], [1095, 285], [1110, 440],
        [1065, 615], [1065, 780], [560, 285], [545, 440], [590, 615], [590, 780], [1480, 890]
    ]

    function init() {
        for (var i = 0; i < places.length; ++i) {
            var cell = addCell(i, places[i][0], places[i][1], (i === 2 || i === 3) ? 180 : 265, 100)
            if (cell)
                cell.opacity = 0.75
        }
        addCommonElements()
    }

    function setBtn(btnId, text, picture, stateIndex) {
        var cell = cellById(btnId)
        if (!cell)
            return
        cell.setText(text, "", "")
        if (picture !== undefined && picture !== "")
            cell.setPictureWithAnimation(picture, picture, picture)
        cell.setState(stateIndex)
    }

    // The long border form of the picture and body screens: a show colour and width of its own.
    function setButtonBorder(normal, flash, disable, show, width, showWidth) {
        styleBorder = [normal, flash, disable, show, width, showWidth]
        restyleCells()
    }
}
