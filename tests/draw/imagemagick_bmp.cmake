# BMP files written by ImageMagick in every variant it writes load with the pixels
# ImageMagick itself decodes from them (imagemagick_bmp.py). Needs the Debian
# packages imagemagick and python3, which tools/setup.sh installs.
find_program(KVADREL_CONVERT convert)
find_program(KVADREL_PYTHON3 python3)
if(KVADREL_CONVERT AND KVADREL_PYTHON3)
  add_test(NAME imagemagick_bmp
           COMMAND ${KVADREL_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/imagemagick_bmp.py ${KVADREL_CONVERT}
                   $<TARGET_FILE:kvadrel-stages> ${CMAKE_CURRENT_BINARY_DIR}/imagemagick_bmp)
else()
  # Missing tools fail the test with the reason rather than skip it quietly.
  add_test(NAME imagemagick_bmp
           COMMAND sh -c "echo 'imagemagick_bmp needs convert and python3: apt-get install imagemagick python3'; exit 1")
endif()
set_tests_properties(imagemagick_bmp PROPERTIES TIMEOUT 300)
