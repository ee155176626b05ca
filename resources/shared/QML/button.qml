import QtQuick 2.15

// One cell of a matrix screen. Its look follows the state (0 NORMAL, 1 FLASH, 2 DISABLE,
// 3 SHOW) and the marked flag through bindings, so a restyled cell changes at once.
// Geometry is given in the 1920 x 1080 design space and scaled to the parent.
Rectangle {
    id: cell
    objectName: "button"

    property int buttonId: -1
    property int buttonState: 0
    property bool marked: false
    property bool forcedClickable: false
    // Captions shrink to fit the cell; the game's cells keep their captions' size.
    property bool fitText: true

    property real designX: 0
    property real designY: 0
    property real designWidth: 165
    property real designHeight: 165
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
    property color imageNormal: "#FFFFFF"
    property color imageFlash: "#515151"
    property color imageDisable: "#CADAEA"
    property color borderNormal: "#8B0000"
    property color borderFlash: "#8B0000"
    property color borderDisable: "#8B0000"
    property color borderShow: "#FF0000"
    property int borderWidth: 0
    property int borderShowWidth: 2

    property string text: ""
    property string text1: ""
    property string text2: ""
    property int textSize: 30
    property int text1Size: 30
    property int text2Size: 30
    property bool textBold: false

    property string pictureNormal: ""
    property string pictureFlash: ""
    property string pictureDisable: ""
    property string animatedPicture: ""
    property bool pictureAsAnimation: false
    property real imageOpacity: 1.0

    property bool useFlashImage: false
    property string flashImageSource: "qrc:/PICTURES/empty.svg"
    property int flashImageMargins: 0
    property color flashImageOverlay: "#FFFFFF"
    property real flashImageOverlayOpacity: 0

    readonly property var stateNames: ["NORMAL", "FLASH", "DISABLE", "SHOW"]
    readonly property bool lit: buttonState === 1 || buttonState === 3
    readonly property bool flashPictureShown: buttonState === 1 && useFlashImage

    state: stateNames[buttonState] !== undefined ? stateNames[buttonState] : "NORMAL"
    radius: 15
    color: lit ? backgroundFlash : (buttonState === 2 ? backgroundDisable : backgroundNormal)
    border.color: (marked || buttonState === 3) ? borderShow
                  : (buttonState === 1 ? borderFlash
                     : (buttonState === 2 ? borderDisable : borderNormal))
    border.width: ((marked || buttonState === 3) ? borderShowWidth : borderWidth) * Math.min(kx, ky)

    readonly property color currentText: lit ? textFlash : (buttonState === 2 ? textDisable : textNormal)

    // The cell's own picture, one tinted copy per state so that a flash only switches
    // which copy is visible.
    Item {
        id: pictures
        anchors.fill: parent
        anchors.margins: Math.min(parent.width, parent.height) * 0.08
        visible: !cell.flashPictureShown && !(cell.pictureAsAnimation && cell.buttonState === 1)
        TintedPicture {
            anchors.fill: parent
            source: cell.pictureNormal
            tint: cell.imageNormal
            opacity: cell.imageOpacity
            visible: cell.buttonState === 0
        }
        TintedPicture {
            anchors.fill: parent
            source: cell.pictureFlash
            tint: cell.imageFlash
            visible: cell.lit
        }
        TintedPicture {
            anchors.fill: parent
            source: cell.pictureDisable
            tint: cell.imageDisable
            visible: cell.buttonState === 2
        }
    }

    AnimatedImage {
        anchors.fill: pictures
        fillMode: Image.PreserveAspectFit
        source: cell.pictureAsAnimation ? cell.animatedPicture : ""
        visible: cell.pictureAsAnimation && cell.buttonState === 1 && !cell.flashPictureShown
        playing: visible
    }

    // The scheme's flash picture replaces caption and picture while the cell is flashed.
    Item {
        anchors.fill: parent
        anchors.margins: cell.flashImageMargins
        visible: cell.flashPictureShown
        Image {
            id: flashPicture
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            source: cell.flashImageSource
            // A picture that cannot be loaded is replaced by the empty one, after this
            // change of status so that the source binding is not re-entered.
            onStatusChanged: {
                if (status === Image.Error)
                    Qt.callLater(cell.useEmptyFlashImage)
            }
        }
        TintedPicture {
            anchors.fill: parent
            source: cell.flashImageSource
            tint: cell.flashImageOverlay
            opacity: cell.flashImageOverlayOpacity
        }
    }

    Text {
        id: caption
        objectName: "caption"
        anchors.fill: parent
        anchors.margins: 4
        visible: !cell.flashPictureShown && text !== ""
        text: cell.text
        color: cell.currentText
        font.pointSize: Math.max(1, cell.textSize * Math.min(cell.kx, cell.ky))
        font.bold: cell.textBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        fontSizeMode: cell.fitText ? Text.Fit : Text.FixedSize
        minimumPointSize: 6
    }
    Text {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 6
        text: cell.text1
        visible: text !== ""
        color: cell.currentText
        font.pointSize: Math.max(1, cell.text1Size * Math.min(cell.kx, cell.ky))
    }
    Text {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        text: cell.text2
        visible: text !== ""
        color: cell.currentText
        font.pointSize: Math.max(1, cell.text2Size * Math.min(cell.kx, cell.ky))
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            if ((cell.forcedClickable || cell.buttonState === 0 || cell.buttonState === 1)
                    && cell.parent && cell.parent.sendBtnClickMessage)
                cell.parent.sendBtnClickMessage(cell.buttonId)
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
    function setForcedClickable(on) { forcedClickable = on ? true : false }

    function setText(t, t1, t2) {
        text = t === undefined ? "" : t
        text1 = t1 === undefined ? "" : t1
        text2 = t2 === undefined ? "" : t2
    }
    function setPictureWithAnimation(normal, flashed, disabled) {
        pictureNormal = (normal === undefined || normal === "") ? "qrc:/PICTURES/empty.svg" : normal
        pictureFlash = flashed === undefined ? "" : flashed
        pictureDisable = disabled === undefined ? "" : disabled
        animatedPicture = pictureFlash
        if (pictureFlash !== "")
            pictureNormal = pictureFlash
    }
    function useButtonImageAsGifImage(on) { pictureAsAnimation = on ? true : false }

    function setBackgroundColor(n, f, d) {
        backgroundNormal = n; backgroundFlash = f; backgroundDisable = d
    }
    function setTextColor(n, f, d) {
        textNormal = n; textFlash = f; textDisable = d
    }
    function setImageColor(n, f, d) {
        imageNormal = n; imageFlash = f; imageDisable = d
    }
    function setBorder(n, f, d, s, w, sw) {
        borderNormal = n; borderFlash = f; borderDisable = d; borderShow = s
        borderWidth = w; borderShowWidth = sw
    }
    function setTextSz(s0, s1, s2) {
        textSize = s0; text1Size = s1; text2Size = s2
    }
    function setImageOpacity(o) { imageOpacity = o }
    function useEmptyFlashImage() { flashImageSource = "qrc:/PICTURES/empty.svg" }
    // With `use` off only the flag is cleared; the earlier picture values stay.
    function setFlashImage(use, source, colour, opacity, margins) {
        useFlashImage = use ? true : false
        if (!useFlashImage)
            return
        flashImageSource = (source === undefined || source === "") ? "qrc:/PICTURES/empty.svg" : source
        flashImageMargins = margins
        flashImageOverlay = colour
        flashImageOverlayOpacity = opacity
    }
}
