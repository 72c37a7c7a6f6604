#pragma once

#include <string>

// The path of a file of the data folder `folder` ("" or "." for the working folder).
std::string folderFile(const std::string& folder, const char* fileName);
