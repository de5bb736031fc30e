import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// The side drawer on the drawer background.
Drawer {
    background: Rectangle { color: Theme.drawerBackground }
}
