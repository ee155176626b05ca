import QtQuick 2.15

// One picture cell of the picture calibration: its picture, the other picture while flashed,
// and a border while it is the target shown. States: 0 normal, 1 flashed, 2 disabled, 3 shown.
Rectangle {
    id: cell
    property int buttonId: -1
    property int buttonState: 0
    property bool marked: false
    property string text: ""
    property string picture: ""
    property string pictureFlash: ""
    property var backgrounds: ["transparent", "transparent", "transparent"]
    property color borderNormal: "transparent"
    property color borderShow: "#FF0000"
    property int borderWidth: 0
    property int showBorderWidth: 4
    property color textColor: "#000040"
    property int textSize: 30
    signal clicked(int id)

    width: 150
    height: 150
    radius: 15
    color: buttonState === 1 ? backgrounds[1] : (buttonState === 2 ? backgrounds[2] : backgrounds[0])
    border.color: marked || buttonState === 3 ? borderShow : borderNormal
    border.width: marked || buttonState === 3 ? showBorderWidth : borderWidth

    Image {
        anchors.fill: parent
        anchors.margins: cell.radius / 2
        fillMode: Image.PreserveAspectFit
        source: cell.buttonState === 1 && cell.pictureFlash !== "" ? cell.pictureFlash : cell.picture
        asynchronous: false
    }
    Text {
        anchors.centerIn: parent
        text: cell.text
        color: cell.textColor
        font.pointSize: Math.max(1, cell.textSize)
    }
    MouseArea {
        anchors.fill: parent
        onClicked: if (cell.buttonState === 0 || cell.buttonState === 1) cell.clicked(cell.buttonId)
    }

    function setState(s) { buttonState = s }
    function setMarked(m) { marked = m }
    function setText(t) { text = t }
}
