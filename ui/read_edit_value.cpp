#include "ui/read_edit_value.h"

#include <QCoreApplication>

#include "run/number_syntax.h"

#include <QLineEdit>
#include <QString>

double readEditValue(const QLineEdit& edit) {
    const QString text = edit.text();
    if (text.trimmed().isEmpty()) return 0.0;
    const std::string bytes = text.toStdString();
    if (const std::optional<double> value = parseNumber(bytes)) return *value;

    const QString field = edit.accessibleName().isEmpty() ? edit.objectName() : edit.accessibleName();
    throw InputError(QCoreApplication::translate("TDulvaneMainW",
                                                 "Il campo \"%1\" non contiene un numero valido: \"%2\".\n"
                                                 "Scrivere un numero con il punto come separatore decimale, "
                                                 "per esempio 0.912 oppure 1.5E-3. Il calcolo non è stato eseguito.")
                         .arg(field, text)
                         .toStdString());
}
