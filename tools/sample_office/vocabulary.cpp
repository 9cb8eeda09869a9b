/*
 * Puts names, addresses and times together from short lists, drawing from the Dice passed in. The
 * parts are drawn in separate statements because C++ does not fix the order in which the operands
 * of `+` are evaluated, and the sample has to come out the same with a different compiler.
 */
#include "sample_office/vocabulary.h"

namespace nv::sample {

QString personName(Dice& dice, bool male) {
    // Repetition is weight: the first surname comes up three times as often as one listed once.
    static const QString surnames = "陳陳陳林林林黃黃張張李李王王吳劉蔡楊許鄭謝洪郭邱曾廖賴徐周葉蘇莊呂江何蕭羅高";
    static const QString firstOf[] = {"淑美雅怡佩惠麗秀靜玉婉欣詩筱", "志俊建家文明宗冠柏承國信政哲"};
    static const QString secondOf[] = {"芬玲婷君珊娟華慧萱如涵雯琪蓉", "豪傑宏偉銘雄翰廷賢德忠瑋霖昌"};
    QString name(dice.oneOf(surnames));
    name += dice.oneOf(firstOf[male]);
    name += dice.oneOf(secondOf[male]);
    return name;
}

QString companyName(Dice& dice) {
    static const QString first = "宏昌永泰鼎瑞祥禾岳晴嵐松柏川";
    static const QString second = "澄翊峰霖沅暘垣珩芃嶼樺昕璟";
    QString name(dice.oneOf(first));
    name += dice.oneOf(second);
    name += dice.oneOf({"實業", "貿易", "科技", "食品", "建設", "文創", "精密", "物流"});
    name += dice.oneOf({"有限公司", "股份有限公司"});
    return name;
}

QString streetAddress(Dice& dice, const District& district) {
    QString address = QString(district.city) + district.name + dice.oneOf(roads);
    if (dice.percent(30))
        address += QString::number(dice.between(2, 180)) + "巷";
    address += QString::number(dice.between(1, 320)) + "號";
    if (dice.percent(50))
        address += QString::number(dice.between(2, 14)) + "樓";
    return address;
}

QString timeOfDay(Dice& dice) {
    // One of 480 minutes from 09:00, so the latest is 16:59.
    return QTime(9, 0).addSecs(60 * dice.below(8 * 60)).toString("HH:mm");
}

} // namespace nv::sample
