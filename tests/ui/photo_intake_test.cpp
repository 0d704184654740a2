// Photos handed to the main window: dropped on it and pasted into it, as the toolkit delivers
// them, from every file of the material (TARVIMO_PHOTOS, with the tables of tests/photo), and
// every refusal through the error box.

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "calc/errors.h"
#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/controls.h"
#include "ui/notice.h"
#include "ui/photo_intake.h"

namespace {

const QString kTooltip = QStringLiteral(
    "Foto hierher ziehen, einfügen (Strg+V) oder öffnen (Strg+O): übernimmt die Pixelzahl der "
    "längeren Seite und das Format");

// The rows of a table of tests/photo: its file, then its fields.
std::vector<QStringList> Table(const char* name) {
    QFile file(QStringLiteral(TARVIMO_PHOTO_TABLES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("no table %s", name);
    }
    std::vector<QStringList> rows;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#')) {
            rows.push_back(QString::fromUtf8(line).split(u'\t'));
        }
    }
    return rows;
}

QString Material() {
    return qEnvironmentVariable("TARVIMO_PHOTOS");
}

std::unique_ptr<QMimeData> Files(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> addresses;
    for (const QString& path : paths) {
        addresses << QUrl::fromLocalFile(path);
    }
    data->setUrls(addresses);
    return data;
}

std::unique_ptr<QMimeData> Image(const QString& type, const QByteArray& bytes) {
    auto data = std::make_unique<QMimeData>();
    data->setData(type, bytes);
    return data;
}

// A drop on `target` as the toolkit delivers one: entering, moving, dropping. Whether the drop
// was taken.
bool Drop(QWidget* target, const QMimeData& data) {
    const QPointF at = QRectF(target->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

void Paste(QWidget* focused, std::unique_ptr<QMimeData> data) {
    QGuiApplication::clipboard()->setMimeData(data.release());
    focused->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
}

QByteArray PngHeader(quint32 width, quint32 height) {
    QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (const quint32 side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.append(static_cast<char>(side >> shift & 0xFF));
        }
    }
    return png.append(QByteArray("\x08\x02\0\0\0\0\0\0\0", 9));
}

QString Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

QString FormatShown() {
    return Form2->RadioButton11->isChecked() ? QStringLiteral("4:3") : QStringLiteral("3:2");
}

// Waits until the pixel field says `pixels`, having emptied it.
bool Taken(const QString& pixels) {
    WaitUntil([&] { return Form2->Edit3->text() == pixels; });
    return Form2->Edit3->text() == pixels;
}

// The notice shown now, or none.
const ui::Notice* ShownNotice() {
    const auto* notice = Form2->findChild<ui::Notice*>();
    return notice != nullptr && notice->isVisible() ? notice : nullptr;
}

QString NoticeText() {
    const ui::Notice* notice = ShownNotice();
    return notice != nullptr ? notice->text() : QString();
}

// What a browser offers for a picture or a link dragged out of a page, as the toolkit lists
// it: its address as a link (text/x-moz-url: UTF-16, the address, then the title; and
// _NETSCAPE_URL), the address as text, and for a picture its bytes of no stated type. Under
// Wine a Windows program sees each format as registered by its name.
enum class Dragged { Picture, Link };
std::unique_ptr<QMimeData> BrowserOffer(Dragged dragged, const QString& address,
                                        const QByteArray& bytes, bool under_wine = false) {
    const auto named = [under_wine](const char* name) {
        const QString format = QString::fromLatin1(name);
        return under_wine ? QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(format)
                          : format;
    };
    auto data = std::make_unique<QMimeData>();
    const QString link = address + QStringLiteral("\nBild");
    data->setData(named("text/x-moz-url"),
                  QByteArray(reinterpret_cast<const char*>(link.utf16()), link.size() * 2));
    data->setData(named("_NETSCAPE_URL"), link.toUtf8());
    data->setText(address);
    if (dragged == Dragged::Picture) {
        data->setData(named("XdndDirectSave0"), "bild.jpg");
        data->setData(named("application/octet-stream"), bytes);
    } else {
        data->setHtml(QStringLiteral("<a href=\"%1\">Seite</a>").arg(address));
    }
    return data;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

// What the file dialog was asked to show.
struct DialogAsked {
    QString caption;
    QString folder;
    QString filters;
};

// A stand-in for the file dialog that records what it was asked and chooses `chosen` (none:
// cancelled).
void ChooseInDialog(std::vector<DialogAsked>& asked, std::optional<QString> chosen) {
    ui::PhotoIntake::SetFileChooser([&asked, chosen](QWidget*, const QString& caption,
                                                     const QString& folder,
                                                     const QString& filters) {
        asked.push_back({caption, folder, filters});
        return chosen;
    });
}

}  // namespace

class PhotoIntakeTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyPhotoOfTheMaterialGivesItsSizeAndFormat();
    void everyBrokenOrForeignFileOfTheMaterialIsRefused();
    void aDropAnywhereOnTheMainWindowIsTaken_data();
    void aDropAnywhereOnTheMainWindowIsTaken();
    void onlyThePixelFieldAndTheFormatChange();
    void theFirstOfSeveralFilesIsRead();
    void pasteTakesFilesThenImageDataAndLeavesText();
    void textIsDroppedAndPastedAsBefore();
    void onAFieldTextCountsBeforeAPicture();
    void aDropIsACopyNeverAMove();
    void anAnswerIsTakenOnceTheErrorBoxHasClosed();
    void everyRefusalReachesTheErrorBox_data();
    void everyRefusalReachesTheErrorBox();
    void aFileWithoutAnswerIsRefusedAndTheWindowGoesOn();
    void aLaterPhotoReplacesOneStillBeingRead();
    void nothingIsTakenWhileTheErrorBoxIsOpen();
    void dropsOnTheInfoWindowDoNothing();
    void theFieldSaysWhatItTakes();
    void aNoticeAtThePixelFieldSaysWhatWasTaken();
    void theNoticeStaysUntilTheNextKeyOrClickOrSixSeconds();
    void aBrowsersOfferIsTakenInItsOrder_data();
    void aBrowsersOfferIsTakenInItsOrder();
    void windowsFileContentsAreTakenByTheirName();
    void strgOAnywhereOpensTheDialogAndReadsTheFileChosen();
    void aCancelledDialogChangesNothing();
    void theToolkitsOwnDialogTakesATypedPathAndEscape();
    void thePixelFieldsMenuKeepsItsEntriesAndOffersToOpenAPhoto();

private:
    ErrorBoxRecorder* errors_ = nullptr;
    QTemporaryDir folder_;
};

void PhotoIntakeTest::init() {
    QVERIFY(!Material().isEmpty());
    QVERIFY(StartWindows());
    errors_ = new ErrorBoxRecorder;
}

void PhotoIntakeTest::cleanup() {
    delete errors_;
    ui::PhotoIntake::SetFileReader({});
    ui::PhotoIntake::SetFileChooser({});
    ui::Application()->DestroyForms();
}

void PhotoIntakeTest::everyPhotoOfTheMaterialGivesItsSizeAndFormat() {
    const std::vector<QStringList> rows = Table("golden.tsv");
    QVERIFY(rows.size() > 400);
    int row_number = 0;
    for (const QStringList& row : rows) {
        // The format before: the other one, so that each change shows; for a photo of
        // neither ratio, each in turn, which must stay.
        const bool four_to_three_before =
            row[3] == QStringLiteral("3:2") || (row[3] == QStringLiteral("-") && ++row_number % 2);
        (four_to_three_before ? Form2->RadioButton11 : Form2->RadioButton12)->setChecked(true);
        const QString before = FormatShown();
        Form2->Edit3->clear();
        QVERIFY2(Drop(Form2->Edit3, *Files({Material() + u'/' + row[0]})), qPrintable(row[0]));
        QVERIFY2(Taken(row[1]), qPrintable(row[0] + u' ' + Form2->Edit3->text()));
        QCOMPARE(FormatShown(), row[3] == QStringLiteral("-") ? before : row[3]);
    }
    QCOMPARE(errors_->shown.size(), 0u);
}

void PhotoIntakeTest::everyBrokenOrForeignFileOfTheMaterialIsRefused() {
    const std::vector<QStringList> rows = Table("refused.tsv");
    Form2->Edit3->setText(QStringLiteral("3000"));
    for (const QStringList& row : rows) {
        const std::size_t before = errors_->shown.size();
        QVERIFY(Drop(Form2, *Files({Material() + u'/' + row[0]})));
        WAIT_COMPARE(errors_->shown.size(), before + 1);
        const QString name = row[0].mid(row[0].lastIndexOf(u'/') + 1);
        QCOMPARE(errors_->shown.back().text,
                 u'\'' + name + u'\'' +
                     (row[1] == QStringLiteral("kein lesbares Foto")
                          ? QStringLiteral(" ist kein lesbares Foto.")
                          : QStringLiteral(" hat keine gültige Bildgröße.")));
        QCOMPARE(errors_->shown.back().owner, Form2);
    }
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("3000"));  // changed by none of them
}

void PhotoIntakeTest::aDropAnywhereOnTheMainWindowIsTaken_data() {
    QTest::addColumn<QString>("target");
    // The fields and the list take drops themselves; elsewhere the window does.
    for (const char* target : {"Edit3", "Edit2", "Memo1", "Form2"}) {
        QTest::newRow(target) << QString::fromLatin1(target);
    }
}

void PhotoIntakeTest::aDropAnywhereOnTheMainWindowIsTaken() {
    QFETCH(QString, target);
    QWidget* widget = target == QStringLiteral("Form2") ? Form2 : Control(target);
    if (target == QStringLiteral("Memo1")) {
        widget = Form2->Memo1->viewport();
    }
    QVERIFY(Drop(widget, *Files({Material() + QStringLiteral("/made/baseline.jpg")})));
    QVERIFY(Taken(QStringLiteral("3000")));
    QVERIFY(Form2->RadioButton12->isChecked());
    QCOMPARE(Form2->Edit2->text(), QString());  // dropped on, but not written into
}

void PhotoIntakeTest::onlyThePixelFieldAndTheFormatChange() {
    Form2->Edit2->setText(QStringLiteral("300"));
    Form2->Edit3->setText(QStringLiteral("1234"));
    Form2->RadioButton9->setChecked(true);
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    const QString list = Form2->Memo1->toPlainText();
    Form2->Edit2->setFocus(Qt::OtherFocusReason);
    QVERIFY(Drop(Form2->Edit3,
                 *Files({Material() + QStringLiteral("/exiv2/test/data/IMG_3578.heic")})));
    QVERIFY(Taken(QStringLiteral("4032")));
    QVERIFY(Form2->RadioButton11->isChecked());
    // Nothing is computed, and nothing else moves: the focus stays where it was.
    QCOMPARE(Form2->Label7->text(), QStringLiteral("noch nicht berechnet"));
    QCOMPARE(Form2->Label8->text(), QStringLiteral("noch nicht berechnet"));
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("300"));
    QVERIFY(Form2->RadioButton9->isChecked());
    QCOMPARE(Form2->Memo1->toPlainText(), list);
    QCOMPARE(QApplication::focusWidget(), Form2->Edit2);
    // The text it replaced comes back with an undo.
    Form2->Edit3->undo();
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("1234"));
}

void PhotoIntakeTest::theFirstOfSeveralFilesIsRead() {
    QVERIFY(Drop(Form2, *Files({Material() + QStringLiteral("/made/lossless.webp"),
                                Material() + QStringLiteral("/made/lossy.webp")})));
    QVERIFY(Taken(QStringLiteral("4000")));
    QVERIFY(Form2->RadioButton11->isChecked());
}

void PhotoIntakeTest::pasteTakesFilesThenImageDataAndLeavesText() {
    // A file, where the clipboard also holds its picture and text.
    auto both = Files({Material() + QStringLiteral("/made/codestream.jxl")});
    both->setData(QStringLiteral("image/png"), PngHeader(640, 480));
    both->setText(QStringLiteral("Urlaub"));
    Paste(Form2->Edit3, std::move(both));
    QVERIFY(Taken(QStringLiteral("3000")));
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("3000"));  // no text pasted
    // Encoded image data, pasted where the focus is on a button.
    Paste(Form2->Button2, Image(QStringLiteral("image/png"), PngHeader(4000, 3000)));
    QVERIFY(Taken(QStringLiteral("4000")));
    QVERIFY(Form2->RadioButton11->isChecked());
    QCOMPARE(QApplication::focusWidget(), Form2->Button2);
    // Text alone is pasted into the field with the focus, as always.
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("6000"));
    Paste(Form2->Edit2, std::move(text));
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("6000"));
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("4000"));
    QCOMPARE(errors_->shown.size(), 0u);
}

void PhotoIntakeTest::textIsDroppedAndPastedAsBefore() {
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("300"));
    // The window has no use for text; a field takes it where it is dropped.
    Drop(Form2, *text);
    QCOMPARE(Form2->Edit3->text(), QString());
    QCOMPARE(errors_->shown.size(), 0u);
}

void PhotoIntakeTest::onAFieldTextCountsBeforeAPicture() {
    // A spreadsheet's copied cell: its text, and a picture of it.
    const auto cell = [] {
        auto data = Image(QStringLiteral("image/png"), PngHeader(64, 20));
        data->setText(QStringLiteral("300"));
        return data;
    };
    Paste(Form2->Edit2, cell());
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("300"));
    QTest::qWait(50);
    QCOMPARE(Form2->Edit3->text(), QString());
    // Elsewhere the picture counts.
    Paste(Form2->Button2, cell());
    QVERIFY(Taken(QStringLiteral("64")));
    QCOMPARE(errors_->shown.size(), 0u);
}

void PhotoIntakeTest::aDropIsACopyNeverAMove() {
    const auto data = Files({Material() + QStringLiteral("/made/lossy.webp")});
    const QPoint at = Form2->rect().center();
    // Proposed as a move (the user holds Shift): taken as a copy.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::ShiftModifier);
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(Form2, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent moved(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                     Qt::ShiftModifier);
    moved.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(Form2, &moved);
    QCOMPARE(moved.dropAction(), Qt::CopyAction);
    QVERIFY(Taken(QStringLiteral("3000")));
    // Offered as a move alone: not taken, so that nothing is moved.
    Form2->Edit3->clear();
    QDragEnterEvent only_move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form2, &only_move);
    QVERIFY(!only_move.isAccepted());
    QDropEvent dropped(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form2, &dropped);
    QTest::qWait(50);
    QCOMPARE(Form2->Edit3->text(), QString());
}

void PhotoIntakeTest::anAnswerIsTakenOnceTheErrorBoxHasClosed() {
    auto slow = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = slow->get_future().share();
    ui::PhotoIntake::SetFileReader([released](const ui::platform::NativePath&, std::string_view) {
        released.wait();
        return photo::PixelSize{6000, 4000};
    });
    QVERIFY(Drop(Form2, *Files({folder_.path() + QStringLiteral("/langsam.jpg")})));
    // The real box opens while the file is read, and the file answers while it is open.
    ui::TApplication::SetErrorBox({});
    QString while_open = QStringLiteral("not looked at");
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
        const OpenErrorBox box = ReadOpenErrorBox();
        if (box.ok == nullptr || while_open != QStringLiteral("not looked at")) {
            return;
        }
        slow->set_value();
        QTest::qWait(100);
        while_open = Form2->Edit3->text();
        box.ok->click();
    });
    watch.start();
    ui::Application()->HandleError(QStringLiteral("kaputt"), Form2);
    QCOMPARE(while_open, QString());
    QVERIFY(Taken(QStringLiteral("6000")));
}

void PhotoIntakeTest::everyRefusalReachesTheErrorBox_data() {
    QVERIFY(folder_.isValid());
    const QString at = folder_.path() + u'/';
    QDir(folder_.path()).mkdir(QStringLiteral("Urlaub"));
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    const auto file = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };
    QTest::newRow("no photo") << file(Write(at + QStringLiteral("Brief.txt"), "Liebe Grüße\n"))
                              << QStringLiteral("'Brief.txt' ist kein lesbares Foto.");
    QTest::newRow("a side of 0") << file(Write(at + QStringLiteral("leer.png"), PngHeader(0, 480)))
                                 << QStringLiteral("'leer.png' hat keine gültige Bildgröße.");
    QTest::newRow("a folder") << file(at + QStringLiteral("Urlaub"))
                              << QStringLiteral("'Urlaub' ist ein Ordner, kein Foto.");
    QTest::newRow("a missing file") << file(at + QStringLiteral("fehlt.jpg"))
                                    << QStringLiteral("'fehlt.jpg' wurde nicht gefunden.");
    QTest::newRow("no local file") << QStringLiteral("https://example.org/Foto.jpg")
                                   << QStringLiteral(
                                          "'https://example.org/Foto.jpg' ist keine "
                                          "lokale Datei.");
#ifdef Q_OS_WIN
    QTest::newRow("a device") << file(QStringLiteral("C:/NUL"))
                              << QStringLiteral("'NUL' ist keine Datei.");
#else
    QTest::newRow("a device") << file(QStringLiteral("/dev/null"))
                              << QStringLiteral("'null' ist keine Datei.");
    const QByteArray fifo = QFile::encodeName(at + QStringLiteral("Rohr"));
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
    QTest::newRow("a FIFO") << file(at + QStringLiteral("Rohr"))
                            << QStringLiteral("'Rohr' ist keine Datei.");
    const QByteArray socket_path = QFile::encodeName(at + QStringLiteral("Buchse"));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, socket_path.constData(), sizeof address.sun_path);
    QVERIFY(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    ::close(socket);
    QTest::newRow("a socket") << file(at + QStringLiteral("Buchse"))
                              << QStringLiteral("'Buchse' ist keine Datei.");
    // A name of no valid UTF-8, and of a control character.
    QTest::newRow("a name of other bytes")
        << QStringLiteral("file://") + at + QStringLiteral("%FFkaputt%0A.jpg")
        << QStringLiteral("'\uFFFDkaputt\uFFFD.jpg' wurde nicht gefunden.");
#endif
}

void PhotoIntakeTest::everyRefusalReachesTheErrorBox() {
    QFETCH(QString, address);
    QFETCH(QString, shown);
    Form2->Edit3->setText(QStringLiteral("3000"));
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl(address)});
    QVERIFY(Drop(Form2->Edit3, *data));
    WAIT_COMPARE(errors_->shown.size(), 1u);
    QCOMPARE(errors_->shown[0].text, shown);
    QCOMPARE(errors_->shown[0].caption, ui::Application()->Title());
    QCOMPARE(errors_->shown[0].owner, Form2);
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("3000"));
    // Pasted, the same.
    auto pasted = std::make_unique<QMimeData>();
    pasted->setUrls({QUrl(address)});
    Paste(Form2->Edit2, std::move(pasted));
    WAIT_COMPARE(errors_->shown.size(), 2u);
    QCOMPARE(errors_->shown[1].text, shown);
    QCOMPARE(Form2->Edit2->text(), QString());
}

void PhotoIntakeTest::aFileWithoutAnswerIsRefusedAndTheWindowGoesOn() {
    // A file of a share that never answers: the reader waits until the test ends.
    auto never = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = never->get_future().share();
    ui::PhotoIntake::SetFileReader([released](const ui::platform::NativePath&, std::string_view) {
        released.wait();
        return photo::PixelSize{1, 1};
    });
    QVERIFY(Drop(Form2, *Files({folder_.path() + QStringLiteral("/Freigabe.jpg")})));
    // The window takes input meanwhile.
    QTest::qWait(200);
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    QVERIFY(!Form2->Memo1->toPlainText().isEmpty());
    QCOMPARE(errors_->shown.size(), 0u);
    QVERIFY(QTest::qWaitFor([&] { return !errors_->shown.empty(); }, 7000));
    QCOMPARE(errors_->shown[0].text, QStringLiteral("'Freigabe.jpg' konnte nicht gelesen werden."));
    never->set_value();
    QTest::qWait(50);
    QCOMPARE(Form2->Edit3->text(), QString());  // its late answer is not taken
}

void PhotoIntakeTest::aLaterPhotoReplacesOneStillBeingRead() {
    auto slow = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = slow->get_future().share();
    const QString first = folder_.path() + QStringLiteral("/langsam.jpg");
    ui::PhotoIntake::SetFileReader(
        [released, first](const ui::platform::NativePath& path, std::string_view name) {
            if (ui::platform::FileName(path).find("langsam") != std::string::npos) {
                released.wait();
                return photo::PixelSize{9999, 9999};
            }
            return ui::platform::ReadPhotoFile(path, name);
        });
    QVERIFY(Drop(Form2, *Files({first})));
    QVERIFY(Drop(Form2, *Files({Material() + QStringLiteral("/made/lossy.webp")})));
    QVERIFY(Taken(QStringLiteral("3000")));
    slow->set_value();
    QTest::qWait(50);
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("3000"));
}

void PhotoIntakeTest::nothingIsTakenWhileTheErrorBoxIsOpen() {
    // The real box this time: a refusal opens it, and a photo is dropped while it is open.
    ui::TApplication::SetErrorBox({});
    std::optional<bool> taken_while_open;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
        const OpenErrorBox box = ReadOpenErrorBox();
        if (box.ok == nullptr || taken_while_open) {
            return;
        }
        taken_while_open =
            Drop(Form2->Edit3, *Files({Material() + QStringLiteral("/made/lossy.webp")}));
        box.ok->click();
    });
    watch.start();
    auto address = std::make_unique<QMimeData>();
    address->setUrls({QUrl(QStringLiteral("smb://server/Foto.jpg"))});
    QVERIFY(Drop(Form2, *address));
    WaitUntil([&] { return taken_while_open.has_value() && ReadOpenErrorBox().box == nullptr; });
    QTest::qWait(100);
    QCOMPARE(taken_while_open, std::optional(false));
    QCOMPARE(ReadOpenErrorBox().box, nullptr);
    QCOMPARE(Form2->Edit3->text(), QString());
}

void PhotoIntakeTest::dropsOnTheInfoWindowDoNothing() {
    QTest::mouseClick(Form2->Button4, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QVERIFY(!Drop(Form1, *Files({Material() + QStringLiteral("/made/lossy.webp")})));
    QVERIFY(!Drop(Form1->Button1, *Files({Material() + QStringLiteral("/made/lossy.webp")})));
    QTest::qWait(50);
    QCOMPARE(Form2->Edit3->text(), QString());
}

void PhotoIntakeTest::theFieldSaysWhatItTakes() {
    QCOMPARE(Form2->Edit3->toolTip(), kTooltip);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Form2->Edit3);
    QCOMPARE(field->text(QAccessible::Description), kTooltip);
    QCOMPARE(field->text(QAccessible::Name), Form2->Label4->text());
    // Also while another program's window is active, as it is right after a drop from it.
    QVERIFY(Form2->testAttribute(Qt::WA_AlwaysShowToolTips));
}

void PhotoIntakeTest::aNoticeAtThePixelFieldSaysWhatWasTaken() {
    Form2->Edit2->setFocus(Qt::OtherFocusReason);
    QVERIFY(Drop(Form2, *Files({Material() + QStringLiteral("/made/lossless.webp"),
                                Material() + QStringLiteral("/made/lossy.webp")})));
    WAIT_COMPARE(NoticeText(), QStringLiteral("'lossless.webp': 4000 × 3000 Pixel, 4 : 3"));
    // Below the field, like a tooltip; the focus and the active window stay.
    const ui::Notice* notice = ShownNotice();
    const QRect field(Form2->Edit3->mapToGlobal(QPoint(0, 0)), Form2->Edit3->size());
    QVERIFY(notice->geometry().top() >= field.bottom());
    QVERIFY(notice->geometry().top() <= field.bottom() + 8);
    QCOMPARE(notice->pos().x(), field.left());
    QCOMPARE(QApplication::focusWidget(), Form2->Edit2);
    QCOMPARE(QApplication::activeWindow(), Form2);
    // To a screen reader: a notification of that text.
    QAccessibleInterface* told =
        QAccessible::queryAccessibleInterface(const_cast<ui::Notice*>(notice));
    QCOMPARE(told->role(), QAccessible::Notification);
    QCOMPARE(told->text(QAccessible::Name), notice->text());
    // Pasted image data, of neither format: the format stays as it was.
    Form2->RadioButton11->setChecked(true);
    Paste(Form2->Button2, Image(QStringLiteral("image/png"), PngHeader(1920, 1080)));
    WAIT_COMPARE(NoticeText(),
                 QStringLiteral("'Eingefügtes Bild': 1920 × 1080 Pixel, weder 3 : 2 noch 4 : 3"));
    QVERIFY(Form2->RadioButton11->isChecked());
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("1920"));
    // A name that looks like markup is shown as it is: a picture out of a browser, named by
    // its address.
    QVERIFY(
        Drop(Form2, *BrowserOffer(Dragged::Picture,
                                  QStringLiteral("http://bilder.test/%3Cb%3Efett%3C%2Fb%3E.png"),
                                  PngHeader(300, 200))));
    WAIT_COMPARE(NoticeText(), QStringLiteral("'<b>fett</b>.png': 300 × 200 Pixel, 3 : 2"));
    QCOMPARE(ShownNotice()->textFormat(), Qt::PlainText);
    QCOMPARE(errors_->shown.size(), 0u);
}

void PhotoIntakeTest::theNoticeStaysUntilTheNextKeyOrClickOrSixSeconds() {
    const auto take = [] {
        Form2->Edit3->clear();
        QVERIFY(Drop(Form2, *Files({Material() + QStringLiteral("/made/baseline.jpg")})));
        WAIT_VERIFY(ShownNotice() != nullptr);
    };
    // A change of the focus or of the active window leaves it, as a file dialog that closes.
    take();
    Form2->Memo1->setFocus(Qt::OtherFocusReason);
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QTest::qWait(100);
    QVERIFY(ShownNotice() != nullptr);
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    // The next key ends it, and does what it always does.
    QTest::keyClick(Form2->Memo1, Qt::Key_A);
    QVERIFY(ShownNotice() == nullptr);
    QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("a"));
    // So does the next click.
    take();
    QTest::mouseClick(Form2->RadioButton9, Qt::LeftButton);
    QVERIFY(ShownNotice() == nullptr);
    QVERIFY(Form2->RadioButton9->isChecked());
    // Left alone, it goes after 6 seconds, and not before.
    take();
    QTest::qWait(5000);
    QVERIFY(ShownNotice() != nullptr);
    WAIT_VERIFY(ShownNotice() == nullptr);
}

void PhotoIntakeTest::aBrowsersOfferIsTakenInItsOrder_data() {
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("under_wine");
    QTest::addColumn<QString>("target");
    for (const bool under_wine : {false, true}) {
        for (const char* target : {"Edit3", "Form2"}) {
            const QString where = QString::fromLatin1(target) +
                                  (under_wine ? QStringLiteral(", under Wine") : QString());
            QTest::newRow(qPrintable(QStringLiteral("a picture on ") + where))
                << true << under_wine << QString::fromLatin1(target);
            QTest::newRow(qPrintable(QStringLiteral("a link on ") + where))
                << false << under_wine << QString::fromLatin1(target);
        }
    }
}

void PhotoIntakeTest::aBrowsersOfferIsTakenInItsOrder() {
    QFETCH(bool, picture);
    QFETCH(bool, under_wine);
    QFETCH(QString, target);
    QWidget* const on = target == QStringLiteral("Form2") ? Form2 : Control(target);
    const QString address = picture ? QStringLiteral("http://127.0.0.1:41817/bilder/bild.jpg")
                                    : QStringLiteral("http://127.0.0.1:41817/seite.html");
    const QByteArray bytes = FileBytes(Material() + QStringLiteral("/made/baseline.jpg"));
    Form2->Edit3->setText(QStringLiteral("1234"));
    QVERIFY(Drop(
        on, *BrowserOffer(picture ? Dragged::Picture : Dragged::Link, address, bytes, under_wine)));
    if (picture) {
        // The picture's bytes, named by the last part of its address.
        QVERIFY(Taken(QStringLiteral("3000")));
        WAIT_COMPARE(NoticeText(), QStringLiteral("'bild.jpg': 3000 × 2000 Pixel, 3 : 2"));
        QCOMPARE(errors_->shown.size(), 0u);
    } else {
        // No file of this computer: refused, and never typed into the field.
        WAIT_COMPARE(errors_->shown.size(), 1u);
        QCOMPARE(errors_->shown[0].text,
                 QStringLiteral("'") + address + QStringLiteral("' ist keine lokale Datei."));
        QCOMPARE(Form2->Edit3->text(), QStringLiteral("1234"));
    }
    // Pasted, the same.
    Form2->Edit3->setText(QStringLiteral("1234"));
    Paste(Form2->Edit3,
          BrowserOffer(picture ? Dragged::Picture : Dragged::Link, address, bytes, under_wine));
    if (picture) {
        QVERIFY(Taken(QStringLiteral("3000")));
    } else {
        WAIT_COMPARE(errors_->shown.size(), 2u);
        QCOMPARE(Form2->Edit3->text(), QStringLiteral("1234"));
    }
}

void PhotoIntakeTest::windowsFileContentsAreTakenByTheirName() {
    // A browser's picture on Windows: a description of the file (its count, then a
    // FILEDESCRIPTORW with the name 72 bytes in), and the file's contents.
    QByteArray descriptor(4 + 592, '\0');
    descriptor[0] = 1;
    const QString name = QStringLiteral("Blüte.jpg");
    for (qsizetype at = 0; at < name.size(); ++at) {
        descriptor[76 + 2 * at] = static_cast<char>(name[at].unicode() & 0xFF);
        descriptor[76 + 2 * at + 1] = static_cast<char>(name[at].unicode() >> 8);
    }
    const auto registered = [](const char* format) {
        return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(format);
    };
    auto data = std::make_unique<QMimeData>();
    data->setData(registered("FileGroupDescriptorW"), descriptor);
    data->setData(registered("FileContents"),
                  FileBytes(Material() + QStringLiteral("/made/lossless.webp")));
    QVERIFY(Drop(Form2->Edit2, *data));
    QVERIFY(Taken(QStringLiteral("4000")));
    WAIT_COMPARE(NoticeText(), QStringLiteral("'Blüte.jpg': 4000 × 3000 Pixel, 4 : 3"));
    QCOMPARE(Form2->Edit2->text(), QString());
}

void PhotoIntakeTest::strgOAnywhereOpensTheDialogAndReadsTheFileChosen() {
    std::vector<DialogAsked> asked;
    const QString chosen = Material() + QStringLiteral("/made/progressive.jpg");
    ChooseInDialog(asked, chosen);
    Form2->Edit2->setText(QStringLiteral("300"));
    Form2->Edit2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Form2->Edit2, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(Taken(QStringLiteral("3000")));
    WAIT_COMPARE(NoticeText(), QStringLiteral("'progressive.jpg': 3000 × 2000 Pixel, 3 : 2"));
    WAIT_COMPARE(QApplication::focusWidget(), Form2->Edit2);
    QCOMPARE(asked.size(), 1u);
    QCOMPARE(asked[0].caption, QStringLiteral("Foto öffnen"));
    // The photos by every extension of the one list, in either case, then all files.
    QVERIFY2(asked[0].filters.startsWith(QStringLiteral("Fotos (*.jpg *.jpeg ")),
             qPrintable(asked[0].filters));
    for (const char* pattern : {" *.cr2 ", " *.CR2 ", " *.dng ", " *.heic ", " *.HEIC ", " *.jxl ",
                                " *.btf ", " *.MRW)"}) {
        QVERIFY2(asked[0].filters.contains(QLatin1String(pattern)), pattern);
    }
    QVERIFY(asked[0].filters.endsWith(QStringLiteral(");;Alle Dateien (*)")));
    // First in the pictures folder (or, where there is none, at home); then in the folder of
    // the last photo taken. Strg+O works with the focus anywhere in the window.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QCOMPARE(asked[0].folder, QDir(pictures).exists() ? pictures : QDir::homePath());
    std::size_t times = 1;
    for (QWidget* focused :
         {static_cast<QWidget*>(Form2->Memo1), static_cast<QWidget*>(Form2->RadioButton3),
          static_cast<QWidget*>(Form2->Button4)}) {
        focused->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(focused, Qt::Key_O, Qt::ControlModifier);
        ++times;
        WAIT_COMPARE(asked.size(), times);
        QCOMPARE(asked.back().folder, QFileInfo(chosen).absolutePath());
        QVERIFY(Taken(QStringLiteral("3000")));
    }
    // A photo dropped from elsewhere is the last one taken, too.
    Write(folder_.path() + QStringLiteral("/anderswo.png"), PngHeader(640, 480));
    QVERIFY(Drop(Form2, *Files({folder_.path() + QStringLiteral("/anderswo.png")})));
    QVERIFY(Taken(QStringLiteral("640")));
    QTest::keyClick(Form2->Edit3, Qt::Key_O, Qt::ControlModifier);
    WAIT_COMPARE(asked.size(), times + 1);
    QCOMPARE(asked.back().folder, QFileInfo(folder_.path()).absoluteFilePath());
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("300"));
}

void PhotoIntakeTest::aCancelledDialogChangesNothing() {
    std::vector<DialogAsked> asked;
    ChooseInDialog(asked, std::nullopt);
    Form2->Edit3->setText(QStringLiteral("1234"));
    Form2->RadioButton11->setChecked(true);
    Form2->Edit2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Form2->Edit2, Qt::Key_O, Qt::ControlModifier);
    WAIT_COMPARE(asked.size(), 1u);
    QTest::qWait(50);
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("1234"));
    QVERIFY(Form2->RadioButton11->isChecked());
    QCOMPARE(QApplication::focusWidget(), Form2->Edit2);
    QVERIFY(ShownNotice() == nullptr);
    QCOMPARE(errors_->shown.size(), 0u);
}

void PhotoIntakeTest::theToolkitsOwnDialogTakesATypedPathAndEscape() {
#ifdef Q_OS_WIN
    QSKIP("Windows has a dialog of its own, which tests/windows/drive_installed.py drives");
#endif
    // Where the platform has no dialog of its own (here), the toolkit's opens: a path typed
    // into it and Return read that file; Escape closes it and changes nothing. What it records
    // for every program of the toolkit is as it was before (nothing the first time).
    QStandardPaths::setTestModeEnabled(true);
    QSettings recorded(QSettings::UserScope, QStringLiteral("QtProject"));
    QFile::remove(recorded.fileName());
    recorded.sync();
    const QString typed = Material() + QStringLiteral("/made/lossy.webp");
    QString caption;
    QString open_button;
    bool escape = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog != nullptr
                         ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                         : nullptr;
        if (name == nullptr || !name->isVisible()) {
            return;
        }
        caption = dialog->windowTitle();
        const auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (buttons != nullptr && buttons->button(QDialogButtonBox::Open) != nullptr) {
            open_button = buttons->button(QDialogButtonBox::Open)->text();
        }
        if (escape) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        }
    });
    watch.start();
    Form2->Edit2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Form2->Edit2, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(Taken(QStringLiteral("3000")));
    QCOMPARE(caption, QStringLiteral("Foto öffnen"));
    QCOMPARE(open_button, QStringLiteral("&Öffnen"));  // in the toolkit's German
    WAIT_COMPARE(QApplication::focusWidget(), Form2->Edit2);
    escape = true;
    Form2->Edit3->setText(QStringLiteral("1234"));
    QTest::keyClick(Form2->Edit2, Qt::Key_O, Qt::ControlModifier);
    QTest::qWait(100);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("1234"));
    WAIT_COMPARE(QApplication::focusWidget(), Form2->Edit2);
    QCOMPARE(errors_->shown.size(), 0u);
    recorded.sync();
    QCOMPARE(recorded.allKeys(), QStringList());
    QVERIFY(!QFileInfo::exists(recorded.fileName()));
    // What another program recorded stays.
    recorded.setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///anderswo"));
    recorded.sync();
    escape = true;
    QTest::keyClick(Form2->Edit2, Qt::Key_O, Qt::ControlModifier);
    QTest::qWait(100);
    recorded.sync();
    QCOMPARE(recorded.allKeys(), QStringList{QStringLiteral("FileDialog/lastVisited")});
    QCOMPARE(recorded.value(QStringLiteral("FileDialog/lastVisited")).toString(),
             QStringLiteral("file:///anderswo"));
    QFile::remove(recorded.fileName());
    QStandardPaths::setTestModeEnabled(false);
}

void PhotoIntakeTest::thePixelFieldsMenuKeepsItsEntriesAndOffersToOpenAPhoto() {
    std::vector<DialogAsked> asked;
    ChooseInDialog(asked, Material() + QStringLiteral("/made/container.jxl"));
    QStringList entries;
    QString shortcut;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !entries.isEmpty()) {
            return;
        }
        // Each entry as it reads, without its shortcut (shown after a tab) and its mnemonic.
        for (const QAction* action : menu->actions()) {
            entries << (action->isSeparator() ? QStringLiteral("-")
                                              : action->text().section(u'\t', 0, 0).remove(u'&'));
        }
        shortcut = menu->actions().constLast()->shortcut().toString(QKeySequence::NativeText);
        // Chosen as from the keyboard: up from none, round to the last entry.
        QTest::keyClick(menu, Qt::Key_Up);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    watch.start();
    QContextMenuEvent asked_for(QContextMenuEvent::Mouse, QPoint(4, 4),
                                Form2->Edit3->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(Form2->Edit3, &asked_for);
    QVERIFY(Taken(QStringLiteral("4000")));
    QCOMPARE(asked.size(), 1u);
    // The field's own entries, in the toolkit's German, a separator, then the new one.
    QVERIFY2(entries.contains(QStringLiteral("Einfügen")), qPrintable(entries.join(u'|')));
    QVERIFY2(entries.contains(QStringLiteral("Rückgängig")), qPrintable(entries.join(u'|')));
    QCOMPARE(entries.mid(entries.size() - 2),
             (QStringList{QStringLiteral("-"), QStringLiteral("Foto öffnen…")}));
    QCOMPARE(shortcut, QStringLiteral("Strg+O"));
}

TARVIMO_TEST_MAIN(PhotoIntakeTest)
#include "photo_intake_test.moc"
