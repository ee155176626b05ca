import QtQuick 2.15

// One cell of a page screen (contacts, news feeds): a picture in its own colours, a caption
// along the bottom and an unread marker in the top right corner. Its look follows the state
// (0 NORMAL, 1 FLASH, 2 DISABLE, 3 SHOW) as the matrix cells do; geometry is given in the
// 1920 x 1080 design space and scaled to the parent.
Rectangle {
    id: cell
    objectName: "contactbutton"

    property int buttonId: -1
    property int buttonState: 0
    property bool marked: false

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
    property color borderNormal: "#8B0000"
    property color borderFlash: "#8B0000"
    property color borderDisable: "#8B0000"
    property color borderShow: "#FF0000"
    property int borderWidth: 0
    property int borderShowWidth: 2
    property int textSize: 18

    property string text: ""
    property string picture: "qrc:/PICTURES/empty.svg"
    // The picture is a symbol (scroll, exit) rather than an entry's own picture.
    property bool tintPicture: false
    property string unreadText: ""

    property bool useFlashImage: false
    property string flashImageSource: "qrc:/PICTURES/empty.svg"
    property int flashImageMargins: 0
    property color flashImageOverlay: "#FFFFFF"
    property real flashImageOverlayOpacity: 0

    readonly property var stateNames: ["NORMAL", "FLASH", "DISABLE", "SHOW"]
    readonly property bool lit: buttonState === 1 || buttonState === 3
    readonly property bool flashPictureShown: buttonState === 1 && useFlashImage
    readonly property color currentText: lit ? textFlash : (buttonState === 2 ? textDisable : textNormal)

    state: stateNames[buttonState] !== undefined ? stateNames[buttonState] : "NORMAL"
    radius: 15
    color: lit ? backgroundFlash : (buttonState === 2 ? backgroundDisable : backgroundNormal)
    border.color: (marked || buttonState === 3) ? borderShow
                  : (buttonState === 1 ? borderFlash
                     : (buttonState === 2 ? borderDisable : borderNormal))
    border.width: ((marked || buttonState === 3) ? borderShowWidth : borderWidth) * Math.min(kx, ky)

    // An entry's picture (a photo) in its own colours.
    Image {
        id: pictureItem
        objectName: "picture"
        anchors.fill: parent
        anchors.margins: Math.min(parent.width, parent.height) * 0.1
        anchors.bottomMargin: caption.visible ? caption.height + 4 : anchors.margins
        fillMode: Image.PreserveAspectFit
        // Provider pictures are replaced under the same address when the pages are rebuilt.
        cache: false
        asynchronous: false
        source: cell.tintPicture ? "" : cell.picture
        visible: !cell.flashPictureShown && !cell.tintPicture
    }
    // A control's symbol, drawn in the caption colour of the cell's state.
    TintedPicture {
        objectName: "symbol"
        anchors.fill: parent
        anchors.margins: Math.min(parent.width, parent.height) * 0.15
        source: cell.tintPicture ? cell.picture : ""
        tint: cell.currentText
        visible: !cell.flashPictureShown && cell.tintPicture
    }

    // The scheme's flash picture replaces picture and caption while the cell is flashed.
    Item {
        anchors.fill: parent
        anchors.margins: cell.flashImageMargins
        visible: cell.flashPictureShown
        Image {
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            source: cell.flashImageSource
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
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 4
        height: parent.height * 0.24
        visible: !cell.flashPictureShown && text.trim() !== ""
        text: cell.text
        color: cell.currentText
        font.pointSize: Math.max(1, cell.textSize * Math.min(cell.kx, cell.ky))
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        fontSizeMode: Text.Fit
        minimumPointSize: 6
    }

    Rectangle {
        id: unread
        objectName: "unread"
        visible: cell.unreadText !== ""
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: -8 * Math.min(cell.kx, cell.ky)
        width: Math.max(height, unreadLabel.implicitWidth + 12 * cell.kx)
        height: 44 * Math.min(cell.kx, cell.ky)
        radius: height / 2
        color: "#D01010"
        border.color: "#FFFFFF"
        border.width: 2
        Text {
            id: unreadLabel
            objectName: "unreadLabel"
            anchors.centerIn: parent
            text: cell.unreadText
            color: "#FFFFFF"
            font.bold: true
            font.pointSize: Math.max(1, 16 * Math.min(cell.kx, cell.ky))
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            if ((cell.buttonState === 0 || cell.buttonState === 1) && cell.parent && cell.parent.sendBtnClickMessage)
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
    function setText(t) { text = t === undefined ? "" : t }
    // An empty picture text shows the empty picture.
    function setPicture(p) {
        picture = (p === undefined || String(p).trim() === "") ? "qrc:/PICTURES/empty.svg" : p
    }
    // Above 0 the number, -1 "!", anything else hides the marker.
    function setUnreadCount(count) {
        if (count > 0)
            unreadText = String(count)
        else if (count === -1)
            unreadText = "!"
        else
            unreadText = ""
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
    function useEmptyFlashImage() { flashImageSource = "qrc:/PICTURES/empty.svg" }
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
