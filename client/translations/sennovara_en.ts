<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>Сенновара</source>
        <translation>Sennovara</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>EEG unavailable!</translation>
    </message>
    <message>
        <source>Отсутствует соединение с веб-сервисом!</source>
        <translation>No connection to the web service!</translation>
    </message>
    <message>
        <source>&lt;font color="green"&gt;Соединение с веб-сервисом восстановлено!&lt;/font&gt;</source>
        <translation>&lt;font color="green"&gt;Connection to the web service restored!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Не пройдена калибровка!</source>
        <translation>Calibration not done!</translation>
    </message>
    <message>
        <source>СТАРТ</source>
        <translation>START</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Connecting to the EEG</translation>
    </message>
    <message>
        <source>Отсутствует связь с сервером</source>
        <translation>No connection to the server</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером</source>
        <translation>Wrong login or password for the server</translation>
    </message>
    <message>
        <source>Следующие контакты отошли: </source>
        <translation>These electrodes came off: </translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ХОДАМ</source>
        <translation>RECORDS BY MOVES</translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ВРЕМЕНИ</source>
        <translation>RECORDS BY TIME</translation>
    </message>
</context>
<context>
    <name>MainWindowProceedAbstract</name>
    <message>
        <source>ПРИВЕТ!</source>
        <translation>HELLO!</translation>
    </message>
    <message>
        <source>КАК ДЕЛА?</source>
        <translation>HOW ARE YOU?</translation>
    </message>
    <message>
        <source>ОТЛИЧНО</source>
        <translation>GREAT</translation>
    </message>
    <message>
        <source>ПОКА</source>
        <translation>BYE</translation>
    </message>
</context>
</TS>
