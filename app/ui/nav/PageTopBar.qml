import QtQuick
import QtQuick.Controls
import Pelora

// The title bar of a pushed page, with the way back: PageTopBar { page: page; title: ... }
HudTopBar {
    id: bar
    property Item page

    leading: HudIconButton {
        objectName: "back"
        iconName: "arrow_back"
        ToolTip.text: I18n.t("Back")
        onClicked: Nav.close(bar.page)
    }
}
