// CNameComboBox: each name drawn in the direction of its own text.
#include <QAbstractItemView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include "controls/CNameComboBox.h"
#include "guiTestSupport.h"

namespace {

// An item of a list as a delegate draws it.
QImage drawnItem(const QAbstractItemDelegate& delegate, const QWidget* list, const QString& text)
{
    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = image.rect();
    QStandardItemModel model;
    model.appendRow(new QStandardItem(text));
    delegate.paint(&painter, option, model.index(0, 0));
    return image;
}

} // namespace

class nameComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void eachNameIsDrawnInItsOwnDirection_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("drawnOtherwise");
        // Left to right it reads "101ث", in its own direction "01ث1".
        QTest::newRow("digit, then Arabic") << QStringLiteral("1\u062b01") << true;
        QTest::newRow("Arabic") << QStringLiteral("\u0627\u0645\u0627\u0646\u064a") << false;
        QTest::newRow("Latin") << QStringLiteral("7B-g") << false;
        QTest::newRow("digit, then Latin") << QStringLiteral("10a") << false;
    }

    void eachNameIsDrawnInItsOwnDirection()
    {
        QFETCH(QString, name);
        QFETCH(bool, drawnOtherwise);
        QWidget window;
        window.resize(440, 80);
        auto* names = new CNameComboBox(&window);
        auto* plain = new QComboBox(&window);
        for (QComboBox* combo : {static_cast<QComboBox*>(names), plain}) {
            combo->addItems({name, QStringLiteral("other")});
            combo->resize(200, combo->sizeHint().height());
            combo->setFocusPolicy(Qt::NoFocus); // no focus frame on either
        }
        // Neither under the mouse pointer, which would light its face up.
        names->move(10, 30);
        plain->move(220, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The closed control and the open list draw the name isolated by
        // the Unicode marks.
        plain->setItemText(0, CNameComboBox::isolated(name));
        QCOMPARE(names->grab().toImage(), plain->grab().toImage());
        const QImage item = drawnItem(*names->itemDelegate(), names->view(), name);
        QCOMPARE(item, drawnItem(QStyledItemDelegate(), plain->view(), CNameComboBox::isolated(name)));
        // Which draws a mixed name otherwise than plain text in a left to
        // right line would.
        const QImage isolatedPicture = plain->grab().toImage();
        plain->setItemText(0, name);
        if (drawnOtherwise) {
            QVERIFY(plain->grab().toImage() != isolatedPicture);
            QVERIFY(item != drawnItem(QStyledItemDelegate(), plain->view(), name));
        }

        // The item keeps the name, and keyboard search finds it by its
        // first letter.
        QCOMPARE(names->itemText(0), name);
        QCOMPARE(names->findText(name.left(1), Qt::MatchStartsWith), 0);
    }
};

ORVALIS_GUI_TEST_MAIN(nameComboBoxTest)
#include "nameComboBoxTest.moc"
