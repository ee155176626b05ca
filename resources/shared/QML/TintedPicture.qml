import QtQuick 2.15

// A picture drawn in one colour: its opaque pixels take `tint`, so a plain dark pictogram
// reads in the scheme's colours. A transparent tint leaves the picture's own colours.
// Painted once per change of picture, tint or size; flashing only switches visibility.
Canvas {
    id: canvas
    property string source: ""
    property color tint: "transparent"
    property real margins: 0

    onSourceChanged: {
        if (source !== "")
            loadImage(source)
        requestPaint()
    }
    onTintChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onImageLoaded: requestPaint()

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        if (source === "" || !isImageLoaded(source))
            return
        var img = ctx.createImageData(source)
        var w = img.width > 0 ? img.width : width
        var h = img.height > 0 ? img.height : height
        var box = Qt.rect(margins, margins, width - 2 * margins, height - 2 * margins)
        if (box.width <= 0 || box.height <= 0)
            return
        var k = Math.min(box.width / w, box.height / h)
        var dw = w * k, dh = h * k
        ctx.drawImage(source, box.x + (box.width - dw) / 2, box.y + (box.height - dh) / 2, dw, dh)
        if (tint.a > 0) {
            ctx.globalCompositeOperation = "source-in"
            ctx.fillStyle = tint
            ctx.fillRect(0, 0, width, height)
        }
    }
}
