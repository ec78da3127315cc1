#include "book/book.h"

#include "frontend/output.h"

Book book;

void LoadBook() {
    Output("can't open %s\n", "book.bin");
    Output("book.txt not found\n");
}
