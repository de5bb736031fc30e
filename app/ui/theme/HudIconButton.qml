import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A round icon-only button: HudIconButton { iconName: "more_vert"; ToolTip.text: I18n.t("More") }.
ToolButton {
    id: control
    property string iconName
    property color ink: Theme.onSurface
    ToolTip.visible: hovered && ToolTip.text !== ""
    ToolTip.delay: 600
    contentItem: HudIcon {
        name: control.iconName
        size: 22
        color: control.ink
        opacity: control.enabled ? 1 : 0.38
    }
}
