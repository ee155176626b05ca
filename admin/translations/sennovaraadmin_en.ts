<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>Sennovara</source>
        <translation>Sennovara</translation>
    </message>
    <message>
        <source>Ошибка запуска</source>
        <translation>Launch error</translation>
    </message>
    <message>
        <source>Не удалось запустить программу:
%1</source>
        <translation>Could not start the program:
%1</translation>
    </message>
</context>
<context>
    <name>StartWindow</name>
    <message>
        <source>Идет подготовка к подключению ЭЭГ...</source>
        <translation>Preparing to connect the EEG...</translation>
    </message>
    <message>
        <source>Управление Sennovara</source>
        <translation>Sennovara control</translation>
    </message>
    <message>
        <source>Меню</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Посмотреть инструкцию пользователя</source>
        <translation>View the user guide</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Включена эмуляция веб-сервиса и/или классификатора</source>
        <translation>Web service and/or classifier emulation is on</translation>
    </message>
    <message>
        <source>Идет проверка связи с сервером...</source>
        <translation>Checking the connection to the server...</translation>
    </message>
    <message>
        <source>Ошибка инициализации подключения к веб-сервису</source>
        <translation>Could not initialise the connection to the web service</translation>
    </message>
    <message>
        <source>Нет доступа к классификатору</source>
        <translation>No access to the classifier</translation>
    </message>
    <message>
        <source>Нет доступа к веб-сервису</source>
        <translation>No access to the web service</translation>
    </message>
    <message>
        <source>Вклчючена эмуляция гарнитуры</source>
        <translation>Headset emulation is on</translation>
    </message>
    <message>
        <source>Идет подключение к гарнитуре...</source>
        <translation>Connecting to the headset...</translation>
    </message>
    <message>
        <source>Подключено!</source>
        <translation>Connected!</translation>
    </message>
    <message>
        <source>Идет подготовка подключения к гарнитуре...</source>
        <translation>Preparing to connect the headset...</translation>
    </message>
    <message>
        <source>Необходимо поправить следующие электроды: </source>
        <translation>Please adjust these electrodes: </translation>
    </message>
    <message>
        <source>Критически низкий заряд аккумулятора!</source>
        <translation>Battery critically low!</translation>
    </message>
    <message>
        <source>Внимание! Очень низкий заряд аккумулятора!</source>
        <translation>Attention! Battery very low!</translation>
    </message>
    <message>
        <source>Потеряна связь с гарнитурой.
Подготовка к повторному подключению...</source>
        <translation>Connection to the headset lost.
Preparing to reconnect...</translation>
    </message>
</context>
</TS>
