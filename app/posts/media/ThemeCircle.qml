import QtQuick
import QtQuick.Controls
import Pelora

// A flier colour theme: a 38 px circle of its gradient, ringed in the accent while shown.
Rectangle {
    id: circle
    property string themeKey
    property string label
    property var colors: []
    property bool shown: false
    signal tapped()

    objectName: "theme-" + themeKey
    width: 38
    height: 38
    radius: 19
    border.width: shown ? 3 : 1
    border.color: shown ? Theme.accent : Theme.alpha("grey", 0.5)
    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: circle.colors.length > 0 ? circle.colors[0] : "#9e9e9e" }
        GradientStop { position: 1; color: circle.colors.length > 1 ? circle.colors[circle.colors.length - 1] : "#616161" }
    }
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selected: shown

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: label
    TapHandler { onTapped: circle.tapped() }
}
