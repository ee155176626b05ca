import QtQuick 2.15

// One sector of the sector keyboard: a triangle with its apex at the centre of a 1920 x 610
// design area, turned by 45 degrees per id (0 points down, the ids go clockwise), and its
// caption. Each state's triangle is painted once, on its own canvas no larger than the
// triangle, so that a flash only switches a canvas and moves the sector.
Item {
    id: piece
    objectName: "piePiece"

    property int buttonId: -1
    property int angleIndex: 0
    property int buttonState: 0
    property bool marked: false
    property string text: ""
    property string picture: ""

    readonly property real kx: parent ? parent.width / 1920 : 1
    readonly property real ky: parent ? parent.height / 1080 : 1

    // Rest and flashed positions of the design area, by angle.
    readonly property var restPositions: [[0, 165], [-5, 165], [-5, 160], [-5, 155], [0, 155], [5, 155], [5, 160], [5, 165]]
    readonly property var flashPositions: [[0, 215], [-30, 190], [-55, 160], [-30, 130], [0, 105], [30, 130], [55, 160], [30, 190]]
    readonly property bool moved: buttonState === 1
    readonly property var position: moved ? flashPositions[angleIndex] : restPositions[angleIndex]

    x: position[0] * kx
    y: position[1] * ky
    width: 1920 * kx
    height: 610 * ky
    Behavior on x { NumberAnimation { duration: 50 } }
    Behavior on y { NumberAnimation { duration: 50 } }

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
    property int textSize: 20

    readonly property var stateNames: ["NORMAL", "FLASH", "DISABLE", "SHOW"]
    state: stateNames[buttonState] !== undefined ? stateNames[buttonState] : "NORMAL"
    readonly property bool lit: buttonState === 1 || buttonState === 3
    readonly property color currentText: lit ? textFlash : (buttonState === 2 ? textDisable : textNormal)

    // The triangle in design units around the apex: height 300, base 300 / (k sin 45) * 0.7.
    readonly property real angle: Math.PI / 4 * angleIndex
    readonly property real triangleHeight: 300
    readonly property real baseWidth: 300 / ((1 + Math.SQRT2) / 2 * Math.SQRT1_2) * 0.7
    readonly property var corners: {
        var s = Math.sin(angle), c = Math.cos(angle)
        var pts = [[0, 0], [-baseWidth / 2, triangleHeight], [baseWidth / 2, triangleHeight]]
        var out = []
        for (var i = 0; i < 3; ++i)
            out.push([pts[i][0] * c - pts[i][1] * s, pts[i][0] * s + pts[i][1] * c])
        return out
    }
    readonly property real pad: 3
    readonly property real boxLeft: Math.min(corners[0][0], corners[1][0], corners[2][0]) - pad
    readonly property real boxTop: Math.min(corners[0][1], corners[1][1], corners[2][1]) - pad
    readonly property real boxRight: Math.max(corners[0][0], corners[1][0], corners[2][0]) + pad
    readonly property real boxBottom: Math.max(corners[0][1], corners[1][1], corners[2][1]) + pad

    Item {
        id: box
        x: (960 + piece.boxLeft) * piece.kx
        y: (305 + piece.boxTop) * piece.ky
        width: (piece.boxRight - piece.boxLeft) * piece.kx
        height: (piece.boxBottom - piece.boxTop) * piece.ky

        Repeater {
            model: 4
            Canvas {
                id: layer
                anchors.fill: parent
                visible: index === 3 ? (piece.buttonState === 3 || (piece.marked && piece.buttonState !== 1))
                                     : piece.buttonState === index && !(piece.marked && index === 0)
                readonly property color fill: index === 0 ? piece.backgroundNormal
                                            : index === 2 ? piece.backgroundDisable : piece.backgroundFlash
                readonly property color stroke: index === 0 ? piece.borderNormal
                                              : index === 1 ? piece.borderFlash
                                              : index === 2 ? piece.borderDisable : piece.borderShow
                onFillChanged: requestPaint()
                onStrokeChanged: requestPaint()
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    ctx.scale(piece.kx, piece.ky)
                    ctx.translate(-piece.boxLeft, -piece.boxTop)
                    ctx.beginPath()
                    ctx.moveTo(piece.corners[0][0], piece.corners[0][1])
                    ctx.lineTo(piece.corners[1][0], piece.corners[1][1])
                    ctx.lineTo(piece.corners[2][0], piece.corners[2][1])
                    ctx.closePath()
                    ctx.fillStyle = fill
                    ctx.fill()
                    ctx.lineWidth = 3
                    ctx.lineJoin = "round"
                    ctx.strokeStyle = stroke
                    ctx.stroke()
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (piece.buttonState !== 0 && piece.buttonState !== 1)
                    return
                if (piece.contains(mouse.x / piece.kx + piece.boxLeft, mouse.y / piece.ky + piece.boxTop)
                        && piece.parent && piece.parent.sendBtnClickMessage)
                    piece.parent.sendBtnClickMessage(piece.buttonId)
            }
        }
    }

    // The caption sits on the sector's axis, 185 design units out from the apex.
    Item {
        id: captionBox
        width: 120 * piece.kx
        height: 120 * piece.ky
        x: (960 - 185 * Math.sin(piece.angle) - 60) * piece.kx
        y: (305 + 185 * Math.cos(piece.angle) - 60) * piece.ky

        Text {
            anchors.fill: parent
            visible: piece.picture === ""
            text: piece.text
            color: piece.currentText
            font.family: "Tahoma"
            font.pointSize: Math.max(1, piece.textSize * Math.min(piece.kx, piece.ky))
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            fontSizeMode: Text.Fit
            minimumPointSize: 6
        }
        // One tinted copy per colour, so that a flash only switches which one is visible.
        TintedPicture {
            anchors.fill: parent
            source: piece.picture
            tint: piece.textNormal
            visible: piece.picture !== "" && piece.buttonState === 0
        }
        TintedPicture {
            anchors.fill: parent
            source: piece.picture
            tint: piece.textFlash
            visible: piece.picture !== "" && piece.lit
        }
        TintedPicture {
            anchors.fill: parent
            source: piece.picture
            tint: piece.textDisable
            visible: piece.picture !== "" && piece.buttonState === 2
        }
    }

    // Whether the design point (relative to the apex) lies inside the triangle.
    function contains(px, py) {
        var a = corners[0], b = corners[1], c = corners[2]
        function side(p1, p2) { return (px - p2[0]) * (p1[1] - p2[1]) - (p1[0] - p2[0]) * (py - p2[1]) }
        var d1 = side(a, b), d2 = side(b, c), d3 = side(c, a)
        var neg = d1 < 0 || d2 < 0 || d3 < 0
        var pos = d1 > 0 || d2 > 0 || d3 > 0
        return !(neg && pos)
    }

    // A disabled sector stays disabled.
    function setState(i) {
        if (buttonState === 2)
            return
        buttonState = i
    }
    function setEnable() { buttonState = 0 }
    function setDisable() { buttonState = 2 }
    function setMarked(m) { marked = m ? true : false }
    function setText(t) { text = t === undefined ? "" : t }

    function setBackgroundColor(n, f, d) {
        backgroundNormal = n; backgroundFlash = f; backgroundDisable = d
    }
    function setTextColor(n, f, d) {
        textNormal = n; textFlash = f; textDisable = d
    }
    function setBorder(n, f, d, s, w, sw) {
        borderNormal = n; borderFlash = f; borderDisable = d; borderShow = s
    }
    function setTextSz(s0, s1, s2) { textSize = s0 }
    // The scheme's flash picture is for the matrix cells; sectors flash by moving.
    function setFlashImage(use, source, colour, opacity, margins) {}
}
