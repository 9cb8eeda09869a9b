/*
 * Builds ready-made lines of controls on a window that the caller passes in. A builder makes a
 * strip through the form, fills it from left to right and returns a reference to it. The builders
 * of key boxes share one loop, which takes the maker of its boxes as a callback. The others wire
 * their controls to actions that run later, so whatever those actions hold must still exist at
 * that time.
 */
#include "classes/spare/box_groups.h"

#include "classes/bars/prtseter.h"
#include "classes/forms/stdforms.h"

#include <QBoxLayout>
#include <QSlider>

namespace nv {
namespace {

Strip& newLine(stdforms& form, const QString& className) {
    Strip& line = form.make<Strip>(className);
    line.widget()->layout()->setSpacing(6);
    return line;
}

QString numbered(const char* name, int number) {
    return name + QString::number(number);
}

// Numbers start at 1 and are shared by label and box: a count of 2 gives slabel1, box 1, slabel2,
// box 2. `box` is called inside the loop and not kept, so it may capture the caller's locals by
// reference.
Strip& labelledBoxes(stdforms& form, const QString& className, int count, const std::function<Entry&(int)>& box) {
    Strip& line = newLine(form, className);
    for (int number = 1; number <= count; ++number) {
        line.add(form.label("說明").named(numbered("slabel", number)));
        line.add(box(number));
    }
    return line;
}

Entry& textBox(stdforms& form, int number) {
    return form.box(numbered("stextbox", number) + " C(40)").chars(10);
}

} // namespace

Strip& dbgetkey(stdforms& form) {
    // `std::bind_front` stores copies of its arguments, so `std::ref` is what makes it pass on the
    // window itself.
    return labelledBoxes(form, "dbgetkey", 2, std::bind_front(textBox, std::ref(form)));
}

Strip& db3getkey(stdforms& form) {
    return labelledBoxes(form, "db3getkey", 3, std::bind_front(textBox, std::ref(form)));
}

Strip& dbfgetkey(stdforms& form, const CodeList& list) {
    return labelledBoxes(form, "dbfgetkey", 2, [&](int number) -> Entry& {
        return form.code(numbered("bgetkey", number) + " C(20)", {}, list).chars(10);
    });
}

Strip& dbwgetkey(stdforms& form, const std::function<void(int)>& pressed) {
    Strip& line = labelledBoxes(form, "dbwgetkey", 1, std::bind_front(textBox, std::ref(form)));
    // Box 1 came with the label, so these go on from 2. Box 3 is made although it is hidden, which
    // keeps its name in use and the later numbers in place.
    for (int number = 2; number <= 7; ++number)
        line.add(textBox(form, number)).setVisible(number != 3);
    for (int number = 1; number <= 4; ++number)
        line.add(form.iconButton(numbered("scmdbtn", number), "more", {}, [pressed, number] { pressed(number); }));
    return line;
}

Strip& getslider(stdforms& form, const QString& field, int lowest, int highest) {
    Strip& line = newLine(form, "getslider");
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(lowest, highest);
    slider->setMinimumWidth(160);
    Entry& box = form.box(field).named("getkey1");
    // Refreshing moves the slider to the value of the box. With its signals open, that move would
    // come back through `valueChanged` and enter the value into the box again.
    line.add(form.make<Custom>("olecontrol1", slider).onRefresh([slider, &box] {
        const QSignalBlocker quiet(slider);
        slider->setValue(box.integer());
    }));
    line.add(form.label("目前刻度"));
    line.add(box);
    QObject::connect(slider, &QSlider::valueChanged, slider, [&form, &box](int value) {
        form.act([&] {
            if (box.takesInput())
                box.enter(value);
        });
    });
    return line;
}

Strip& pchoice_p(stdforms& form, const std::function<void(OutputDevice)>& confirmed) {
    Strip& line = newLine(form, "pchoice_p");
    line.add(form.label("輸出方式"));
    Entry& device = line.add(form.options("devset N(1)", {}, {"印表機", "螢光幕", "檔  案"}));
    // The options must stay in the order of `OutputDevice`, since the number of the chosen one is
    // cast to it: 2 is the screen.
    device.initial(static_cast<int>(OutputDevice::Screen));
    const Action confirm = [confirmed, &device] { confirmed(static_cast<OutputDevice>(device.integer())); };
    line.add(form.button("goprnbtn", "確 定", confirm).icon("ok").prominent());
    line.add(form.button("prnsetbtn", "設 定", [&form] { setUpPrinter(form.station()); }).icon("printer_setup"));
    line.add(form.button("exitbtn", "結 束", [&form] { form.finish(); }).icon("close").cancels());
    return line;
}

Strip& getphoto(stdforms& form, const QString& field, const Action& enlarge) {
    Strip& line = newLine(form, "getphoto");
    Station& station = form.station();
    line.add(form.label("照片處理"));
    Entry& path = line.add(form.picture(field).named("photokey")).pathBox();
    // `station` and `path` are references, so capturing them by reference binds the objects
    // themselves and holds after this function returns. A cancelled choice leaves the path as it
    // was.
    const Action load = [&form, &station, &path] {
        const auto file = station.ports().dialogs.chooseFileToOpen(
            {.title = "請選一張圖形檔:", .filter = "BMP (*.bmp)", .acceptCaption = "選擇"});
        if (file)
            path.enter(form.portablePath(*file));
    };
    const Action edit = [&station, &path] {
        if (!path.isBlank() && !station.ports().documents.open(station.path(path.text())))
            throw Refusal("W無法開啟檔案:" + path.text());
    };
    line.add(form.button("scmdbtn1", "新增", load).whileEditing());
    line.add(form.button("scmdbtn2", "修改", edit).whileEditing());
    line.add(form.button("scmdbtn3", "放大", enlarge).whileEditing());
    return line;
}

} // namespace nv
