#pragma once

#include <string>

// The exact first lines the program writes for its two data files, for tests that build or check
// files byte for byte.
namespace data_file_headers {

inline const std::string movements =
    "\"@@FILE VERSION@@\",\"200\"\r\n"
    "\"@@TABLEDEF START@@\"\r\n"
    "\"FECHA=Date,0,\"\"FECHA\"\",\"\"\"\",10\"\r\n"
    "\"TIPO=String,2,\"\"TIPO\"\",\"\"\"\",2\"\r\n"
    "\"DESC=String,40,\"\"DESC\"\",\"\"\"\",40\"\r\n"
    "\"PESO=Float,0,\"\"PESO\"\",\"\"\"\",10\"\r\n"
    "\"VENDIDO=Float,0,\"\"VENDIDO\"\",\"\"\"\",10\"\r\n"
    "\"PRECIOUNI=Float,0,\"\"PRECIOUNI\"\",\"\"\"\",10\"\r\n"
    "\"PRECIOTOT=Float,0,\"\"PRECIOTOT\"\",\"\"\"\",10\"\r\n"
    "\"@@TABLEDEF END@@\"\r\n"
    "\"FECHA\",\"TIPO\",\"DESC\",\"PESO\",\"VENDIDO\",\"PRECIOUNI\",\"PRECIOTOT\",\r\n";

inline const std::string products = "\"@@FILE VERSION@@\",\"200\"\r\n"
                                    "\"@@TABLEDEF START@@\"\r\n"
                                    "\"NOMBRE=String,40,\"\"NOMBRE\"\",\"\"\"\",40\"\r\n"
                                    "\"TIPO=String,1,\"\"TIPO\"\",\"\"\"\",1\"\r\n"
                                    "\"@@TABLEDEF END@@\"\r\n"
                                    "\"NOMBRE\",\"TIPO\",\r\n";

} // namespace data_file_headers
