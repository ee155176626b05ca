import QtQuick 2.15

// One card of the memory board: its picture in its own colours (not tinted like a menu
// cell's), or a caption. A card in state 2 (turned up) keeps that state until setEnable, so
// it neither flashes nor can be chosen.
Rectangle {
    id: card
    objectName: "memorybutton"

    property int buttonId: -1
    property int buttonState: 0
    property bool marked: false

    property real designX: 0
    property real designY: 0
    property real designWidth: 150
    property real designHeight: 150
    readonly property real kx: parent ? parent.width / 1920 : 1
    readonly property real ky: parent ? parent.height / 1080 : 1
    x: designX * kx
    y: designY * ky
    width: designWidth * kx
    height: designHeight * ky

    property color backgroundNormal: "#000040"
    property color backgroundFlash: "#FFFFFF"
    property color backgroundDisable: "#687DAA"
    property color textNormal: "#FFFFFF"
    property color textFlash: "#515151"
    property color textDisable: "#CADAEA"
    property color borderNormal: "#8B0000"
    property color borderFlash: "#8B0000"
    property color borderDisable: "#8B0000"
    property color borderShow: "#FF0000"
    property int borderWidth: 0
    property int borderShowWidth: 2
    property int textSize: 30

    property string text: ""
    property string picture: ""

    readonly property var stateNames: ["NORMAL", "FLASH", "DISABLE", "SHOW"]
    readonly property bool lit: buttonState === 1 || buttonState === 3

    state: stateNames[buttonState] !== undefined ? stateNames[buttonState] : "NORMAL"
    radius: 15
    // A turned card shows its picture on white, whatever the scheme's disabled colour.
    color: buttonState === 2 ? "#FFFFFF" : (lit ? backgroundFlash : backgroundNormal)
    border.color: (marked || buttonState === 3) ? borderShow
                  : (buttonState === 1 ? borderFlash : (buttonState === 2 ? borderDisable : borderNormal))
    border.width: ((marked || buttonState === 3) ? borderShowWidth : borderWidth) * Math.min(kx, ky)

    Image {
        anchors.fill: parent
        anchors.margins: Math.min(parent.width, parent.height) * 0.06
        source: card.picture
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 300
        sourceSize.height: 300
        visible: card.picture !== ""
        opacity: card.buttonState === 1 ? 0.5 : 1.0
    }

    Text {
        anchors.fill: parent
        anchors.margins: 4
        visible: text !== ""
        text: card.text
        color: card.lit ? card.textFlash : (card.buttonState === 2 ? card.textDisable : card.textNormal)
        font.pointSize: Math.max(1, card.textSize * Math.min(card.kx, card.ky))
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPointSize: 6
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            if ((card.buttonState === 0 || card.buttonState === 1) && card.parent && card.parent.sendBtnClickMessage)
                card.parent.sendBtnClickMessage(card.buttonId)
        }
    }

    function setState(i) {
        if (buttonState === 2)
            return
        buttonState = i
    }
    function setEnable() { buttonState = 0 }
    function setDisable() { buttonState = 2 }
    function setMarked(m) { marked = m ? true : false }
    function setText(t, t1, t2) { text = t === undefined ? "" : t }
    function setPictureWithAnimation(normal, flashed, disabled) {
        picture = normal === undefined ? "" : normal
    }

    function setBackgroundColor(n, f, d) {
        backgroundNormal = n; backgroundFlash = f; backgroundDisable = d
    }
    function setTextColor(n, f, d) {
        textNormal = n; textFlash = f; textDisable = d
    }
    function setImageColor(n, f, d) {}
    function setBorder(n, f, d, s, w, sw) {
        borderNormal = n; borderFlash = f; borderDisable = d; borderShow = s
        borderWidth = w; borderShowWidth = sw
    }
    function setTextSz(s0, s1, s2) { textSize = s0 }
    function setFlashImage(use, source, colour, opacity, margins) {}
}
