// Small helpers on 8-bit, NUL-terminated paths with '/' as the separator.
// The four splitting helpers write their result with its terminator into out (outSize bytes) and return
// 1, or return 0 and leave out untouched.
#pragma once

// 1 when the path names an existing entry (a folder counts), or when its last component holds the
// wildcards '*' or '?' and an entry of that folder matches it; other characters, '[' among them, stand for
// themselves.
int IsFileExist(const char* path);
int TokenFileName(const char* path, char* out, int outSize);
int TokenFileExt(const char* path, char* out, int outSize);
int TokenFileNameWoExt(const char* path, char* out, int outSize);
int TokenDir(const char* path, char* out, int outSize);
// Creates every missing directory along the path, its last component included. Always returns 0.
int _CreateDirectory(const char* path);
