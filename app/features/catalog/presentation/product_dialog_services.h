#pragma once

#include <QString>

namespace quillo {

class CategoryRepository;
class FileDialogs;
class HttpGetter;

// What the add and edit product dialogs use: the categories they suggest and create, the file
// dialog and support folder through which a picked picture is stored, and the HTTP client that
// fetches a picture kept as a web address.
struct ProductDialogServices {
    CategoryRepository& categories;
    FileDialogs& fileDialogs;
    HttpGetter& http;
    QString supportFolder;
};

}  // namespace quillo
