import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    width: 1280
    height: 720
    visible: true
    title: "bench_bare_window"
    Material.theme: Material.Dark
}
