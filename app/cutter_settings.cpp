// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cutter_settings.h"

#include <algorithm>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>

namespace {

QColor To_QColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor From_QColor(const QColor& q)
{
    return TColor(q.red()) | TColor(q.green()) << 8 | TColor(q.blue()) << 16;
}

void Show_Pen(QPushButton* b, TColor c)
{
    b->setProperty("pen_color", uint(c));
    b->setStyleSheet("background-color: " + To_QColor(c).name() + ";");
}

QDoubleSpinBox* Mm_Box(const char* name, double value, double max, const char* suffix)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(0, max);
    box->setDecimals(2);
    box->setSingleStep(0.05);
    box->setSuffix(suffix);
    box->setValue(value);
    return box;
}

const char* const Frames[] = {"8N1", "8E1", "8O1", "8N2", "7N1", "7E1", "7O1", "7E2"};
const char* const Flows[] = {"None", "RTS/CTS", "XON/XOFF"};
const int Bauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

QString Frame_Text(const TSerial_Setup& s)
{
    return QString::number(s.Data_Bits) + QChar(s.Parity) + QString::number(s.Stop_Bits);
}

QWidget* Pens_Row(const TCutter_Options& opt)
{
    auto* row = new QWidget;
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(QString::number(i + 1));
        b->setObjectName(QString("Btn_Pen%1").arg(i + 1));
        b->setFixedWidth(30);
        Show_Pen(b, opt.Pen_Color[size_t(i)]);
        QObject::connect(b, &QPushButton::clicked, b, [b]() {
            const QColor c = QColorDialog::getColor(To_QColor(b->property("pen_color").toUInt()), b);
            if (c.isValid())
                Show_Pen(b, From_QColor(c));
        });
        lay->addWidget(b);
    }
    return row;
}

}  // namespace

void Load_Cutter_Settings(TCutter_Options& o)
{
    QSettings s("vantrel", "vantrel");
    s.beginGroup("Cutter");
    o.Overcut_Mm = s.value("Overcut", double(o.Overcut_Mm)).toFloat();
    o.Blade_Offset_Mm = s.value("BladeOffset", double(o.Blade_Offset_Mm)).toFloat();
    o.Blade_Angle = s.value("BladeAngle", double(o.Blade_Angle)).toFloat();
    for (int i = 0; i < 8; ++i)
        o.Pen_Color[size_t(i)] = s.value(QString("Pen%1").arg(i + 1), uint(o.Pen_Color[size_t(i)])).toUInt();
    o.Nearest_Pen = s.value("NearestPen", o.Nearest_Pen).toBool();
    o.Send_Device = s.value("Device", QString::fromStdString(o.Send_Device)).toString().toStdString();
    o.Serial.Baud = s.value("Baud", o.Serial.Baud).toInt();
    const QString frame = s.value("Frame", Frame_Text(o.Serial)).toString();
    if (frame.size() == 3) {
        o.Serial.Data_Bits = frame[0].digitValue();
        o.Serial.Parity = frame[1].toLatin1();
        o.Serial.Stop_Bits = frame[2].digitValue();
    }
    o.Serial.Flow = TFlow_Control(std::clamp(s.value("Flow", int(o.Serial.Flow)).toInt(), 0, 2));
    o.Send_Timeout_S = std::clamp(s.value("Timeout", o.Send_Timeout_S).toInt(), 1, 3600);
    // Values edited by hand outside the ranges the page offers are taken
    // back into them.
    o.Overcut_Mm = std::clamp(o.Overcut_Mm, 0.0f, 100.0f);
    o.Blade_Offset_Mm = std::clamp(o.Blade_Offset_Mm, 0.0f, 10.0f);
    o.Blade_Angle = std::clamp(o.Blade_Angle, 0.0f, 180.0f);
}

void Store_Cutter_Settings(const TCutter_Options& o)
{
    QSettings s("vantrel", "vantrel");
    s.beginGroup("Cutter");
    s.setValue("Overcut", double(o.Overcut_Mm));
    s.setValue("BladeOffset", double(o.Blade_Offset_Mm));
    s.setValue("BladeAngle", double(o.Blade_Angle));
    for (int i = 0; i < 8; ++i)
        s.setValue(QString("Pen%1").arg(i + 1), uint(o.Pen_Color[size_t(i)]));
    s.setValue("NearestPen", o.Nearest_Pen);
    s.setValue("Device", QString::fromStdString(o.Send_Device));
    s.setValue("Baud", o.Serial.Baud);
    s.setValue("Frame", Frame_Text(o.Serial));
    s.setValue("Flow", int(o.Serial.Flow));
    s.setValue("Timeout", o.Send_Timeout_S);
}

QWidget* Add_Cutter_Page(QDialog& setup, const TCutter_Options& opt)
{
    auto* page = new QWidget;
    page->setObjectName("TS_Cutter");
    auto* form = new QFormLayout(page);
    form->addRow("Overcut", Mm_Box("Ed_Overcut", opt.Overcut_Mm, 100, " mm"));
    form->addRow("Blade offset", Mm_Box("Ed_Blade_Offset", opt.Blade_Offset_Mm, 10, " mm"));
    auto* angle = new QSpinBox;
    angle->setObjectName("Ed_Blade_Angle");
    angle->setRange(0, 180);
    angle->setSuffix(" deg");
    angle->setValue(int(opt.Blade_Angle + 0.5f));
    form->addRow("Swivel at corners over", angle);
    form->addRow("Pens (HP-GL/2)", Pens_Row(opt));
    auto* nearest = new QCheckBox("Nearest pen for other colours");
    nearest->setObjectName("CB_Nearest_Pen");
    nearest->setChecked(opt.Nearest_Pen);
    form->addRow("", nearest);
    auto* device = new QLineEdit(QString::fromStdString(opt.Send_Device));
    device->setObjectName("Ed_Send_Device");
    device->setPlaceholderText("/dev/ttyUSB0, /dev/usb/lp0 or tcp:host:9100");
    form->addRow("Send to", device);
    auto* serial = new QWidget;
    auto* sl = new QHBoxLayout(serial);
    sl->setContentsMargins(0, 0, 0, 0);
    auto* baud = new QComboBox;
    baud->setObjectName("CB_Baud");
    for (int b : Bauds)
        baud->addItem(QString::number(b));
    baud->setCurrentText(QString::number(opt.Serial.Baud));
    auto* frame = new QComboBox;
    frame->setObjectName("CB_Frame");
    for (const char* f : Frames)
        frame->addItem(f);
    frame->setCurrentText(Frame_Text(opt.Serial));
    auto* flow = new QComboBox;
    flow->setObjectName("CB_Flow");
    for (const char* f : Flows)
        flow->addItem(f);
    flow->setCurrentIndex(int(opt.Serial.Flow));
    sl->addWidget(baud);
    sl->addWidget(frame);
    sl->addWidget(flow);
    form->addRow("Serial port", serial);
    auto* timeout = new QSpinBox;
    timeout->setObjectName("Ed_Send_Timeout");
    timeout->setRange(1, 3600);
    timeout->setSuffix(" s");
    timeout->setValue(opt.Send_Timeout_S);
    form->addRow("Give up after", timeout);
    if (auto* tabs = setup.findChild<QTabWidget*>("TB_Menu"))
        tabs->addTab(page, "Cutter");
    return page;
}

TCutter_Options Read_Cutter_Page(const QWidget& page, TCutter_Options o)
{
    o.Overcut_Mm = float(page.findChild<QDoubleSpinBox*>("Ed_Overcut")->value());
    o.Blade_Offset_Mm = float(page.findChild<QDoubleSpinBox*>("Ed_Blade_Offset")->value());
    o.Blade_Angle = float(page.findChild<QSpinBox*>("Ed_Blade_Angle")->value());
    for (int i = 0; i < 8; ++i)
        o.Pen_Color[size_t(i)] = page.findChild<QPushButton*>(QString("Btn_Pen%1").arg(i + 1))->property("pen_color").toUInt();
    o.Nearest_Pen = page.findChild<QCheckBox*>("CB_Nearest_Pen")->isChecked();
    o.Send_Device = page.findChild<QLineEdit*>("Ed_Send_Device")->text().trimmed().toStdString();
    o.Serial.Baud = page.findChild<QComboBox*>("CB_Baud")->currentText().toInt();
    const QString frame = page.findChild<QComboBox*>("CB_Frame")->currentText();
    o.Serial.Data_Bits = frame[0].digitValue();
    o.Serial.Parity = frame[1].toLatin1();
    o.Serial.Stop_Bits = frame[2].digitValue();
    o.Serial.Flow = TFlow_Control(page.findChild<QComboBox*>("CB_Flow")->currentIndex());
    o.Send_Timeout_S = page.findChild<QSpinBox*>("Ed_Send_Timeout")->value();
    return o;
}
