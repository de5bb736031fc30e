import QtQuick
import QtQuick.Layouts
import Pelora

// One labelled line of the flier maker: sentence capitals, a length limit, no counter.
HudTextField {
    Layout.fillWidth: true
    inputMethodHints: Qt.ImhNoPredictiveText
}
