import QtQuick
import Pelora

// Days, hours and minutes left to `until`, redrawn every 30 s while shown; `after` once passed.
Text {
    id: countdown
    property string until
    property string after
    property bool active: true
    property int tick: 0
    text: { tick; return ZoruPlaces.countdown(until, after) }
    font.pixelSize: Theme.headlineSmall.pixelSize
    font.weight: Font.ExtraBold
    textFormat: Text.PlainText
    wrapMode: Text.Wrap

    Timer {
        interval: 30000
        repeat: true
        running: countdown.active
        onTriggered: countdown.tick++
    }
}
