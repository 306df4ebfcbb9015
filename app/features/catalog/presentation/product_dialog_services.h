#pragma once

#include <QString>

namespace quillo {

class CategoryRepository;
class FileDialogs;

// What the add and edit product dialogs use: the categories they suggest and create, and the
// file dialog and support folder through which a picked picture is stored.
struct ProductDialogServices {
    CategoryRepository& categories;
    FileDialogs& fileDialogs;
    QString supportFolder;
};

}  // namespace quillo
